// Progress of a longer host command on stderr, shown only when stderr is a
// terminal; redirected or piped runs get no progress text at all.
#ifndef ORVU_HOST_REPORT_PROGRESS_H
#define ORVU_HOST_REPORT_PROGRESS_H

#include <cstdio>
#include <string>

class Progress {
public:
    // `enabled` false keeps it silent; ForTerminal() decides by isatty(stderr).
    explicit Progress(bool enabled, std::FILE* out = stderr) : enabled_(enabled), out_(out) {}
    static Progress ForTerminal();
    ~Progress() { Done(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    bool enabled() const { return enabled_; }
    // "[step/total] label" on one line (the label alone when total is not
    // known, i.e. 0), overwritten by the next step.
    void Step(long step, long total, const std::string& label);
    // Clears the line; further steps start a new one.
    void Done();

private:
    bool enabled_;
    std::FILE* out_;
    bool open_ = false;
};

#endif
