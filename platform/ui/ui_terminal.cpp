// The interactive view: plain ANSI escapes on a raw-mode terminal. The
// first shown frame fills the screen; arrows and page keys scroll it (the
// tables are part of the page), 'q' or Escape fires its close command.
#include "ui/ui_host.h"

#if defined(_WIN32)

#include <io.h>

// Without a terminal the refusal is the same as elsewhere, so a caller that
// falls back to printing the window behaves alike on both systems.
bool UiHostRunTerminal(std::string* reason) {
    if (!_isatty(0) || !_isatty(1)) {
        *reason = "standard input and output are not a terminal";
    } else {
        *reason = "the terminal view needs a POSIX terminal";
    }
    return false;
}

#else

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "ui/ui_layout.h"
#include "ui/ui_registry.h"

namespace {

// Redraw: a signal came that asks for one (resize, resumed after a stop).
enum class Key { None, Up, Down, Left, Right, PageUp, PageDown, Home, End, Close, Other, Redraw };

// The terminal as it was before the view, and the signals that must give it
// back. A handler only writes the signal's number to a pipe; the view loop
// reads it where it waits for keys, and acts there, outside the handler.
struct TerminalState {
    termios saved{};
    int signalPipe[2] = {-1, -1};
};
TerminalState g_terminal;

constexpr int kHandled[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH};
struct sigaction g_previous[sizeof kHandled / sizeof kHandled[0]];

void OnSignal(int number) {
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    (void)!::write(g_terminal.signalPipe[1], &byte, 1);
    errno = savedErrno;
}

struct View {
    int top = 0;
    int left = 0;
    int rows = 24;
    int columns = 80;
};

void Write(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

void EnterView() {
    termios raw = g_terminal.saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    Write("\x1b[?1049h\x1b[?25l");
}

void LeaveView() {
    Write("\x1b[?25h\x1b[?1049l");
    ::tcsetattr(STDIN_FILENO, TCSANOW, &g_terminal.saved);
}

void SetHandlers() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < sizeof kHandled / sizeof kHandled[0]; ++i) {
        ::sigaction(kHandled[i], &action, &g_previous[i]);
    }
}

void RestoreHandlers() {
    for (size_t i = 0; i < sizeof kHandled / sizeof kHandled[0]; ++i) {
        ::sigaction(kHandled[i], &g_previous[i], nullptr);
    }
}

// Gives the terminal back, then lets the signal do what it would have done
// without the view (end the process, or stop it); after a stop, takes the
// terminal again. Returns when the process goes on.
void PassOn(int number) {
    LeaveView();
    RestoreHandlers();
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    ::sigaction(number, &plain, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, number);
    ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(number);
    // Only a stop comes back here, once the process is continued.
    SetHandlers();
    EnterView();
}

// Reads the signals that came; Redraw when the view must be drawn again.
Key TakeSignals() {
    unsigned char numbers[16];
    const ssize_t count = ::read(g_terminal.signalPipe[0], numbers, sizeof numbers);
    for (ssize_t i = 0; i < count; ++i) {
        const int number = numbers[i];
        if (number == SIGINT || number == SIGQUIT || number == SIGTERM || number == SIGHUP ||
            number == SIGTSTP) {
            PassOn(number);
        }
    }
    return Key::Redraw;  // resized, resumed, back from a stop, or nothing after all
}

// A byte of input within the time (-1: no limit); false on a timeout, at
// the end of input, or when a signal came (*signal is then set).
bool ByteWithin(int milliseconds, unsigned char* byte, Key* signal = nullptr) {
    // Within an escape sequence (no *signal) a signal waits for the next key.
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_terminal.signalPipe[0], POLLIN, 0}};
    const nfds_t watched = signal != nullptr ? 2 : 1;
    int ready = 0;
    do {
        ready = ::poll(fds, watched, milliseconds);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) return false;
    if (watched == 2 && (fds[1].revents & POLLIN)) {
        if (signal != nullptr) *signal = TakeSignals();
        return false;
    }
    return ::read(STDIN_FILENO, byte, 1) == 1;
}

// What follows an Escape byte: an arrow or page key, or a lone Escape.
Key EscapeSequence() {
    unsigned char a = 0, b = 0;
    if (!ByteWithin(50, &a)) return Key::Close;  // a lone Escape
    if (a != '[' && a != 'O') return Key::Other;
    if (!ByteWithin(50, &b)) return Key::Other;
    switch (b) {
        case 'A': return Key::Up;
        case 'B': return Key::Down;
        case 'C': return Key::Right;
        case 'D': return Key::Left;
        case 'H': return Key::Home;
        case 'F': return Key::End;
        default: break;
    }
    unsigned char tilde = 0;
    if (b >= '1' && b <= '8' && ByteWithin(50, &tilde) && tilde == '~') {
        if (b == '5') return Key::PageUp;
        if (b == '6') return Key::PageDown;
        if (b == '1' || b == '7') return Key::Home;
        if (b == '4' || b == '8') return Key::End;
    }
    return Key::Other;
}

Key ReadKey() {
    unsigned char c = 0;
    Key signal = Key::None;
    if (!ByteWithin(-1, &c, &signal)) {
        // A signal came, or the input closed: then nothing more can come.
        return signal != Key::None ? signal : Key::Close;
    }
    if (c == 'q' || c == 'Q') return Key::Close;
    if (c == 'j') return Key::Down;
    if (c == 'k') return Key::Up;
    if (c == ' ') return Key::PageDown;
    return c == 0x1B ? EscapeSequence() : Key::Other;
}

std::string Slice(const std::string& line, int left, int width) {
    // Skip `left` code points, keep `width` of them.
    std::string out;
    int index = 0;
    for (size_t i = 0; i < line.size();) {
        size_t len = 1;
        while (i + len < line.size() && (static_cast<unsigned char>(line[i + len]) & 0xC0) == 0x80) ++len;
        if (index >= left && index < left + width) out.append(line, i, len);
        ++index;
        i += len;
    }
    return out;
}

void Draw(const std::vector<std::string>& lines, const View& view) {
    std::string screen = "\x1b[H\x1b[2J";
    int body = std::max(1, view.rows - 1);
    for (int r = 0; r < body; ++r) {
        const size_t index = static_cast<size_t>(view.top) + static_cast<size_t>(r);
        if (index < lines.size()) screen += Slice(lines[index], view.left, view.columns);
        screen += "\x1b[K\r\n";
    }
    std::string status = "lines " + std::to_string(view.top + 1) + "-" +
                         std::to_string(std::min<size_t>(static_cast<size_t>(view.top + body), lines.size())) + " of " +
                         std::to_string(lines.size()) +
                         "  arrows/PgUp/PgDn scroll, q or Esc closes";
    screen += "\x1b[7m" + Slice(status, 0, view.columns) + "\x1b[0m";
    Write(screen);
}

void Measure(View* view) {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 1 && size.ws_col > 0) {
        view->rows = size.ws_row;
        view->columns = size.ws_col;
    }
}

// Applies a scroll key; false when the key closes the frame.
bool Scroll(Key key, int lineCount, View* view) {
    int page = std::max(1, view->rows - 2);
    int maxTop = std::max(0, lineCount - (view->rows - 1));
    switch (key) {
        case Key::Up: view->top -= 1; break;
        case Key::Down: view->top += 1; break;
        case Key::PageUp: view->top -= page; break;
        case Key::PageDown: view->top += page; break;
        case Key::Home: view->top = 0; view->left = 0; break;
        case Key::End: view->top = maxTop; break;
        case Key::Left: view->left = std::max(0, view->left - 8); break;
        case Key::Right: view->left += 8; break;
        case Key::Close: return false;
        default: break;  // Redraw and other keys: the loop draws again
    }
    view->top = std::clamp(view->top, 0, maxTop);
    return true;
}

void ViewFrame(uint64_t id) {
    View view;
    while (UiPart* frame = UiRegistryFrameById(id)) {
        Measure(&view);
        std::vector<std::string> lines = UiLayoutFrame(*frame);
        Draw(lines, view);
        if (!Scroll(ReadKey(), static_cast<int>(lines.size()), &view)) {
            UiHostFireClose(frame);
            return;
        }
    }
}

// The terminal and the handlers for one run of the view, given back on
// every way out of it: the last frame closed, an exception, or a signal
// that ends the process (PassOn).
class TerminalSession {
public:
    bool Begin(std::string* reason) {
        if (::tcgetattr(STDIN_FILENO, &g_terminal.saved) != 0) {
            *reason = "cannot read the terminal settings";
            return false;
        }
        if (::pipe(g_terminal.signalPipe) != 0) {
            *reason = "cannot make the signal pipe";
            return false;
        }
        for (int fd : g_terminal.signalPipe) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
        SetHandlers();
        EnterView();
        active_ = true;
        return true;
    }
    ~TerminalSession() {
        if (!active_) return;
        LeaveView();
        RestoreHandlers();
        for (int& fd : g_terminal.signalPipe) {
            ::close(fd);
            fd = -1;
        }
    }

private:
    bool active_ = false;
};

}  // namespace

bool UiHostRunTerminal(std::string* reason) {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        *reason = "standard input and output are not a terminal";
        return false;
    }
    TerminalSession session;
    if (!session.Begin(reason)) return false;
    while (!UiRegistryShownFrames().empty()) ViewFrame(UiRegistryShownFrames().front()->frameId);
    return true;
}

#endif
