// Every file the host writes (an HTML page, an ISD, an RPC text) goes
// through here, so that no output can destroy a file:
//  - the text goes to a temporary file in the target's folder, which is
//    renamed over the target only once it is complete, so a failed write
//    (full disk, file-size limit) leaves the old file as it was;
//  - a target that is one of the command's inputs (the dataset's files, the
//    plug-in) is refused, links resolved: files are compared by identity
//    (device and inode, or volume and file index), never by name;
//  - an existing file is replaced only when orvu-host wrote it (its head
//    carries one of the generator marks below) or the user said
//    --overwrite; a file that begins with a CEOS record header (a dataset's
//    file, wherever it lies) or is executable is never replaced;
//  - a target that is a link, a device, a pipe or a folder is refused unless
//    the user said --overwrite. With it a link is replaced by the new file
//    (what it pointed to is kept), a device or pipe is written in place, and
//    a folder is still refused: replacing it would lose what it holds;
//  - a folder the temporary file cannot be made in is reported with the
//    system's reason and the hint to name another place with -o;
//  - "-" is standard output;
//  - a signal that ends the host while the file is written (SIGINT,
//    SIGTERM, SIGHUP) removes the temporary file first.
// A refusal or a failed write is a failure of the command (exit 2).
#ifndef ORVU_HOST_SAFE_OUTPUT_H
#define ORVU_HOST_SAFE_OUTPUT_H

#include <cstdio>
#include <string>
#include <vector>

// The generator lines of the outputs, each followed by the version: the
// page's <meta>, the ISD's first member, the VRT's first comment and the
// RPC text's first line. A file whose first kMarkWindow bytes hold one of
// them was written by orvu-host.
constexpr char kHtmlGeneratorMark[] = "<meta name=\"generator\" content=\"orvu-host ";
constexpr char kJsonGeneratorMark[] = "\"generator\": \"orvu-host ";
constexpr char kXmlGeneratorMark[] = "<!-- generator: orvu-host ";
constexpr char kTextGeneratorMark[] = "GENERATOR: orvu-host ";
constexpr size_t kMarkWindow = 1024;

// True when the head of a file carries one of the marks.
bool CarriesGeneratorMark(const std::string& head);
// True when the bytes begin as a CEOS file does: record 1, a length of at
// least the 12-byte header.
bool BeginsWithCeosRecord(const std::string& head);

struct OutputTarget {
    std::string path;                 // UTF-8; "-" for standard output
    bool overwrite = false;           // --overwrite
    std::vector<std::string> inputs;  // UTF-8 paths the command reads; never written
};

// True when the target is standard output.
bool IsStandardOutput(const OutputTarget& target);
// The reason to give when writing the target failed.
std::string WriteFailure(const OutputTarget& target);

// Checks the target before the command does its work; false with a
// one-line reason when it must be refused.
bool CheckOutputTarget(const OutputTarget& target, std::string* reason);

// One output being written. Open checks the target again and creates the
// temporary file; Commit completes it (flush, sync, rename). Destroyed
// without a Commit, the temporary file is removed and the target is left
// as it was.
class SafeOutput {
public:
    SafeOutput() = default;
    ~SafeOutput();
    SafeOutput(const SafeOutput&) = delete;
    SafeOutput& operator=(const SafeOutput&) = delete;

    bool Open(const OutputTarget& target, std::string* reason);
    // Where to write while open; null before Open or after Commit.
    std::FILE* stream() const { return stream_; }
    // Finish then Publish.
    bool Commit(std::string* reason);
    // Completes the temporary file (flush, sync, close), not yet renamed.
    bool Finish(std::string* reason);
    // Renames the finished temporary file over the target.
    bool Publish(std::string* reason);

private:
    void Abandon();
    std::FILE* stream_ = nullptr;
    std::string target_;     // the final path
    std::string temporary_;  // "" when written in place (stdout, a device)
    bool toStdout_ = false;
};

// True when a name read from a dataset (a scene ID) may become the stem of
// an output's default name: one to 64 of the letters A-Z and a-z, the
// digits, '-' and '_'. Anything else (a separator, "..", a leading dot, a
// control byte, bytes beyond ASCII) could steer the path, so the command
// asks for -o instead.
bool IsSafeFileStem(const std::string& stem);

// Open, one write of the whole text, Commit.
bool WriteOutputFile(const OutputTarget& target, const std::string& text, std::string* reason);

struct OutputFile {
    std::string path;  // UTF-8
    std::string text;
};

// A set of files that belong together (a VRT, its parts and its RPC text),
// written all or nothing: every target is checked, then every temporary
// file written and finished, and only when all are complete are they
// renamed, in the order given. On any failure every temporary file is
// removed and the old files stay as they were. `options` gives
// --overwrite and the inputs; its path is not used.
bool WriteOutputSet(const std::vector<OutputFile>& files, const OutputTarget& options, std::string* reason);

#endif
