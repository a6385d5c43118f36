/*
 * Keeps one terminal row up to date: each step returns to its start, erases it and prints without
 * a newline, then flushes so the text shows at once.
 */
#include "output/progress.h"

#if defined(_WIN32)
#include <io.h>
#define ORVU_ISATTY(fd) _isatty(fd)
#else
#include <unistd.h>
#define ORVU_ISATTY(fd) isatty(fd)
#endif

Progress Progress::ForTerminal() { return Progress(ORVU_ISATTY(2) != 0, stderr); }

void Progress::Step(long step, long total, const std::string& label) {
    if (!enabled_) return;
    // Long labels (paths) are cut so the line stays on one terminal row.
    std::string shown = label.size() > 60 ? "..." + label.substr(label.size() - 57) : label;
    if (total > 0) {
        std::fprintf(out_, "\r\033[K[%ld/%ld] %s", step, total, shown.c_str());
    } else {
        std::fprintf(out_, "\r\033[K%s", shown.c_str());
    }
    std::fflush(out_);
    open_ = true;
}

void Progress::Done() {
    // With no line open nothing is written, so the destructor may follow an explicit Done.
    if (!enabled_ || !open_) return;
    std::fprintf(out_, "\r\033[K");
    std::fflush(out_);
    open_ = false;
}
