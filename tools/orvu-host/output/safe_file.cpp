/*
 * Writes outputs so that the target changes only by a rename of a finished temporary file. A
 * target is first checked against the inputs, its kind and, for a regular file, its first bytes;
 * SafeOutput then goes through Open, Finish and Publish in that order. An empty temporary_ marks
 * output written in place, or nothing left to clean up, and Finish, Publish and Abandon all go by
 * it. The POSIX part also keeps a process-wide table of temporary names for its signal handler,
 * which Open fills and Publish or Abandon clears.
 */
#include "output/safe_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <system_error>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// What is at the target path, links not followed.
enum class TargetKind { Missing, Regular, Link, Folder, Special, Unknown };

TargetKind KindOf(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    // Tested before ec: a missing path may set the error code too, and would then count as
    // Unknown, which is refused.
    if (status.type() == fs::file_type::not_found) return TargetKind::Missing;
    if (ec) return TargetKind::Unknown;
    switch (status.type()) {
        case fs::file_type::regular: return TargetKind::Regular;
        case fs::file_type::symlink: return TargetKind::Link;
        case fs::file_type::directory: return TargetKind::Folder;
        default: return TargetKind::Special;
    }
}

// True when the target, links followed, is the same file as an input.
bool IsAnInput(const fs::path& target, const std::vector<std::string>& inputs, std::string* which) {
    for (const std::string& input : inputs) {
        std::error_code ec;
        // A target that does not exist yet gives false or an error here, and both count as no
        // match, so a new name passes.
        if (fs::equivalent(target, fs::u8path(input), ec) && !ec) {
            *which = input;
            return true;
        }
    }
    return false;
}

// Returns false so that a caller can store the reason and fail in one statement, also as the right
// side of ||.
bool Refuse(std::string* reason, const std::string& text) {
    *reason = text;
    return false;
}

// Windows goes by the extension, in any ASCII case, so TOOL.EXE counts. Elsewhere one execute bit
// for owner, group or others is enough.
bool IsExecutable(const fs::path& path) {
#if defined(_WIN32)
    std::string extension = path.extension().u8string();
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (const char* kind : {".exe", ".dll", ".com", ".bat", ".cmd"}) {
        if (extension == kind) return true;
    }
    return false;
#else
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & 0111) != 0;
#endif
}

// The first kMarkWindow bytes of a file; false when it cannot be read.
bool ReadHead(const fs::path& path, std::string* head) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    head->assign(kMarkWindow, '\0');
    in.read(&(*head)[0], static_cast<std::streamsize>(head->size()));
    // A file shorter than the window ends the read early, which sets the stream's fail bit but not
    // its bad bit. The head is cut to the bytes read, so an empty file gives an empty head and
    // still counts as examined.
    head->resize(static_cast<size_t>(in.gcount()));
    return !in.bad();
}

// An existing file: a dataset's file or a program never, another file
// only when orvu-host wrote it or with --overwrite.
bool RegularAllowed(const OutputTarget& target, std::string* reason) {
    const fs::path path = fs::u8path(target.path);
    const std::string& name = target.path;
    // This test and the CEOS one come before overwrite is looked at, so --overwrite cannot lift
    // them.
    if (IsExecutable(path)) return Refuse(reason, "will not write over " + name + ", an executable file");
    std::string head;
    if (!ReadHead(path, &head)) return Refuse(reason, "cannot examine the output " + name);
    if (BeginsWithCeosRecord(head)) {
        return Refuse(reason, "will not write over " + name + ", which begins as a CEOS dataset's file");
    }
    if (CarriesGeneratorMark(head) || target.overwrite) return true;
    return Refuse(reason, "will not write over " + name +
                              ": orvu-host did not write it (--overwrite replaces it)");
}

// True when the kind may be written over; a link with --overwrite is
// replaced by the new file, a device or pipe is written in place.
bool KindAllowed(TargetKind kind, const OutputTarget& target, std::string* reason) {
    const std::string& path = target.path;
    switch (kind) {
        case TargetKind::Missing: return true;
        case TargetKind::Regular: return RegularAllowed(target, reason);
        case TargetKind::Folder: return Refuse(reason, "will not write over the folder " + path);
        case TargetKind::Unknown: return Refuse(reason, "cannot examine the output " + path);
        case TargetKind::Link:
            return target.overwrite ||
                   Refuse(reason, "the output " + path + " is a link (--overwrite replaces it)");
        case TargetKind::Special:
            return target.overwrite ||
                   Refuse(reason, "the output " + path +
                                      " is a device or pipe (--overwrite writes to it)");
    }
    return false;
}

fs::path FolderOf(const fs::path& path) {
    // A bare name such as page.html has an empty parent, which stands for the current folder.
    const fs::path parent = path.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

#if defined(_WIN32)

std::FILE* CreateExclusive(const fs::path& path) {
    // _O_EXCL makes the call fail when the name is taken, so an existing file is not opened or
    // truncated.
    const int fd = ::_wopen(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, 0666);
    if (fd < 0) return nullptr;
    std::FILE* file = ::_fdopen(fd, "wb");
    // Once _fdopen succeeds the stream owns the descriptor; when it fails the descriptor must be
    // closed here.
    if (file == nullptr) ::_close(fd);
    return file;
}

// Works on the descriptor, so the caller must flush the stream's own buffer first, as Finish does.
bool SyncFile(std::FILE* file) { return ::_commit(::_fileno(file)) == 0; }

bool ReplaceFile(const fs::path& from, const fs::path& to) {
    return ::MoveFileExW(from.c_str(), to.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// Empty here, like the signal functions below, so that SafeOutput needs no platform tests of its
// own.
void KeepModeOf(const fs::path&, std::FILE*) {}

void IgnoreFileSizeSignal() {}

void RemoveOnSignal(const std::string&) {}
void KeepOnSignal(const std::string&) {}

#else

std::FILE* CreateExclusive(const fs::path& path) {
    // Mode 0600 keeps the file private until KeepModeOf sets the final mode. O_EXCL refuses a name
    // that exists, even as a dangling link, and O_CLOEXEC keeps the descriptor out of programs the
    // process starts.
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) ::close(fd);
    return file;
}

bool SyncFile(std::FILE* file) { return ::fsync(::fileno(file)) == 0; }

bool ReplaceFile(const fs::path& from, const fs::path& to) {
    // Replaces the target in one step. Both names must be on one file system, which is why the
    // temporary file is made in the target's own folder.
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// The new file gets the old one's permissions, or what a fresh file would
// get, rather than the temporary file's owner-only mode.
void KeepModeOf(const fs::path& target, std::FILE* file) {
    struct stat old {};
    mode_t mode = 0;
    // stat follows links, so a file that replaces a link gets the mode of what the link pointed
    // to.
    if (::stat(target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        // The mask can only be read by setting it, so it is put back at once. With a mask of 022 a
        // new file gets 0666 & ~022 = 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(::fileno(file), mode);
}

// Past a file-size limit, write() then fails with EFBIG and the temporary
// file is removed, instead of the signal ending the host mid-write.
void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

// The temporary files being written are removed when a signal ends the
// host (Ctrl-C during a long page), so no hidden file is left beside the
// targets. A set of outputs has several at once; the handler only unlinks
// and then lets the signal end the process.
constexpr int kEnding[] = {SIGINT, SIGTERM, SIGHUP};
constexpr size_t kMostArmed = 16;
// The actions found when the first name was armed, in the order of kEnding; they are put back when
// the last one is disarmed.
struct sigaction g_before[3];
// Fixed buffers, because a signal handler must not allocate memory. A slot's text counts only
// while its g_used flag is set.
char g_temporary[kMostArmed][4096];
volatile sig_atomic_t g_used[kMostArmed] = {};
int g_armedCount = 0;

// Calls only functions that are allowed in a signal handler. The default action is restored before
// the signal is raised again, so the parent process sees that the signal ended the host.
void RemoveAndEnd(int number) {
    for (size_t k = 0; k < kMostArmed; ++k) {
        if (g_used[k] != 0) ::unlink(g_temporary[k]);
    }
    ::signal(number, SIG_DFL);
    ::raise(number);  // delivered as the handler returns
}

void RemoveOnSignal(const std::string& temporary) {
    if (temporary.size() >= sizeof g_temporary[0]) return;  // kept: cannot be named safely
    for (size_t k = 0; k < kMostArmed; ++k) {
        if (g_used[k] != 0) continue;
        temporary.copy(g_temporary[k], temporary.size());
        g_temporary[k][temporary.size()] = '\0';
        // Only the step from no armed name to one installs the handlers. Doing it again would save
        // our own handler in g_before as if it were the earlier one.
        if (g_armedCount++ == 0) {
            struct sigaction action {};
            action.sa_handler = RemoveAndEnd;
            sigemptyset(&action.sa_mask);
            for (size_t i = 0; i < 3; ++i) ::sigaction(kEnding[i], &action, &g_before[i]);
        }
        // Set last, so that the handler does not take up a half-copied path.
        g_used[k] = 1;
        return;
    }
}

// A name that was not armed, being too long or finding all 16 slots taken, matches no slot, so the
// count stays right.
void KeepOnSignal(const std::string& temporary) {
    for (size_t k = 0; k < kMostArmed; ++k) {
        if (g_used[k] == 0 || temporary != g_temporary[k]) continue;
        g_used[k] = 0;
        if (--g_armedCount == 0) {
            for (size_t i = 0; i < 3; ++i) ::sigaction(kEnding[i], &g_before[i], nullptr);
        }
        return;
    }
}

#endif

// A fresh name beside the target: hidden, and never one that exists.
std::FILE* CreateTemporary(const fs::path& target, fs::path* created) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 32; ++attempt) {
        const std::string tag = std::to_string(random() % 1000000000ULL);
        // For out/page.html and tag 4711 this is out/.page.html.4711.tmp.
        const fs::path candidate =
            FolderOf(target) / fs::u8path("." + target.filename().u8string() + "." + tag + ".tmp");
        if (std::FILE* file = CreateExclusive(candidate)) {
            *created = candidate;
            return file;
        }
        const int why = errno;  // kept for the report: the check below may change it
        const bool folder = KindOf(FolderOf(target)) == TargetKind::Folder;
        errno = why;
        // Another name can help only when this one was taken; an error such as a denied permission
        // would come back each time. Open reads errno for its message.
        if (!folder || why != EEXIST) break;
    }
    return nullptr;
}

}  // namespace

bool IsStandardOutput(const OutputTarget& target) { return target.path == "-"; }

bool CarriesGeneratorMark(const std::string& head) {
    // A mark beyond the window does not count, even when the caller passes a longer text.
    const std::string window = head.substr(0, kMarkWindow);
    for (const char* mark : {kHtmlGeneratorMark, kJsonGeneratorMark, kXmlGeneratorMark, kTextGeneratorMark}) {
        if (window.find(mark) != std::string::npos) return true;
    }
    return false;
}

bool BeginsWithCeosRecord(const std::string& head) {
    if (head.size() < 12) return false;
    auto word = [&](size_t at) {
        uint32_t value = 0;
        // Big-endian, and through unsigned char so that a byte of 0x80 or more is not
        // sign-extended. Bytes 00 00 02 D0 at offset 8 give 720, which passes the test for at
        // least 12.
        for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(head[at + i]);
        return value;
    };
    return word(0) == 1 && word(8) >= 12;
}

bool IsSafeFileStem(const std::string& stem) {
    if (stem.empty() || stem.size() > 64) return false;
    for (const char c : stem) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '-' && c != '_') return false;
    }
    return true;
}

std::string WriteFailure(const OutputTarget& target) {
    if (IsStandardOutput(target)) return "cannot write to standard output";
    return "cannot write " + target.path + " (the old file, if any, is unchanged)";
}

bool CheckOutputTarget(const OutputTarget& target, std::string* reason) {
    if (IsStandardOutput(target)) return true;
    if (target.path.empty()) return Refuse(reason, "no output file named");
    const fs::path path = fs::u8path(target.path);
    std::string input;
    // Follows links and ignores overwrite, while KindOf does not follow them. A link that leads to
    // an input is therefore refused here, even with --overwrite.
    if (IsAnInput(path, target.inputs, &input)) {
        return Refuse(reason, "will not write over " + input + ", an input of this command");
    }
    return KindAllowed(KindOf(path), target, reason);
}

SafeOutput::~SafeOutput() { Abandon(); }

void SafeOutput::Abandon() {
    // Closed before the removal below, since Windows does not remove a file that is open this way.
    // Standard output is not ours to close.
    if (stream_ != nullptr && !toStdout_) std::fclose(stream_);
    stream_ = nullptr;
    if (!temporary_.empty()) {
        KeepOnSignal(temporary_);
        std::error_code ec;
        fs::remove(fs::u8path(temporary_), ec);
        temporary_.clear();
    }
}

bool SafeOutput::Open(const OutputTarget& target, std::string* reason) {
    // Lets an object be opened again: whatever an earlier Open left unpublished is dropped, while
    // toStdout_ still describes the old stream.
    Abandon();
    if (!CheckOutputTarget(target, reason)) return false;
    target_ = target.path;
    toStdout_ = IsStandardOutput(target);
    if (toStdout_) {
        stream_ = stdout;
        return true;
    }
    IgnoreFileSizeSignal();
    const fs::path path = fs::u8path(target.path);
    // A device or pipe cannot be replaced by a rename, so it is opened directly and temporary_
    // stays empty.
    if (KindOf(path) == TargetKind::Special) {
        stream_ = std::fopen(target.path.c_str(), "wb");
        return stream_ != nullptr || Refuse(reason, "cannot open " + target.path);
    }
    fs::path temporary;
    stream_ = CreateTemporary(path, &temporary);
    if (stream_ == nullptr) {
        const std::string why = std::strerror(errno);
        return Refuse(reason, "cannot create a file in the folder of " + target.path + ": " + why +
                                  " (name another place with -o FILE)");
    }
    temporary_ = temporary.u8string();
    RemoveOnSignal(temporary_);
    KeepModeOf(path, stream_);
    return true;
}

bool SafeOutput::Finish(std::string* reason) {
    if (stream_ == nullptr) return Refuse(reason, "no output open");
    // Cleared so that the message below cannot name an error from some earlier call.
    errno = 0;
    // ferror also catches a write that failed before this flush.
    bool ok = std::fflush(stream_) == 0 && !std::ferror(stream_);
    if (toStdout_) {
        stream_ = nullptr;
        return ok || Refuse(reason, "cannot write to standard output");
    }
    // Only a temporary file is synced; a pipe, for one, does not support it and would fail.
    if (!temporary_.empty()) ok = ok && SyncFile(stream_);
    // fclose stands first so that the stream is closed even when ok is already false.
    ok = std::fclose(stream_) == 0 && ok;
    stream_ = nullptr;
    if (ok) return true;
    // Read before Abandon, whose own calls may change errno.
    const std::string why = errno != 0 ? std::string(": ") + std::strerror(errno) : "";
    Abandon();
    return Refuse(reason, "cannot write " + target_ + why + " (the old file, if any, is unchanged)");
}

// Needs a Finish that returned true, as Commit and WriteOutputSet make sure; it does not test this
// itself.
bool SafeOutput::Publish(std::string* reason) {
    if (temporary_.empty()) return true;  // written in place
    if (!ReplaceFile(fs::u8path(temporary_), fs::u8path(target_))) {
        Abandon();
        return Refuse(reason, "cannot write " + target_ + " (the old file, if any, is unchanged)");
    }
    // Disarmed after the rename: a signal in between only tries to unlink a name that is gone.
    KeepOnSignal(temporary_);
    temporary_.clear();
    return true;
}

bool SafeOutput::Commit(std::string* reason) { return Finish(reason) && Publish(reason); }

bool WriteOutputFile(const OutputTarget& target, const std::string& text, std::string* reason) {
    SafeOutput output;
    if (!output.Open(target, reason)) return false;
    // A full count may only mean that the text is buffered, so Commit can still fail. On this
    // early return the destructor removes the temporary file.
    if (std::fwrite(text.data(), 1, text.size(), output.stream()) != text.size()) {
        return Refuse(reason, WriteFailure(target));
    }
    return output.Commit(reason);
}

bool WriteOutputSet(const std::vector<OutputFile>& files, const OutputTarget& options, std::string* reason) {
    for (const OutputFile& file : files) {
        if (!CheckOutputTarget(OutputTarget{file.path, options.overwrite, options.inputs}, reason)) return false;
    }
    // Held by pointer because SafeOutput can be neither copied nor moved. An early return destroys
    // them all, which removes each temporary file not yet renamed.
    std::vector<std::unique_ptr<SafeOutput>> outputs;
    for (const OutputFile& file : files) {
        const OutputTarget target{file.path, options.overwrite, options.inputs};
        outputs.push_back(std::make_unique<SafeOutput>());
        SafeOutput& output = *outputs.back();
        if (!output.Open(target, reason)) return false;
        if (std::fwrite(file.text.data(), 1, file.text.size(), output.stream()) != file.text.size()) {
            return Refuse(reason, WriteFailure(target) + ": " + std::strerror(errno));
        }
        // Also closes the file, so a large set does not hold all its files open at once.
        if (!output.Finish(reason)) return false;
    }
    // Every file is complete: only the renames are left, in the order given.
    for (std::unique_ptr<SafeOutput>& output : outputs) {
        if (!output->Publish(reason)) return false;
    }
    return true;
}
