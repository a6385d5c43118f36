#include "dataset/check.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "dataset/folder_images.h"
#include "dataset/reader_findings.h"
#include "host/host_core.h"
#include "core/native_file.h"

namespace fs = std::filesystem;

namespace {

struct MemberKind {
    const char* prefix;  // upper case, as the set names its files
    const char* what;
};

constexpr MemberKind kMembers[] = {{"IMG-", "an image file"},
                                   {"LED-", "a leader file"},
                                   {"TRL-", "a trailer file"},
                                   {"SUP-", "a supplementary file"}};

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool StartsWithFolded(const std::string& text, const char* prefix) {
    for (size_t i = 0; prefix[i] != '\0'; ++i) {
        if (i >= text.size() || Upper(text[i]) != prefix[i]) return false;
    }
    return true;
}

const MemberKind* MemberOf(const std::string& name) {
    for (const MemberKind& kind : kMembers) {
        if (StartsWithFolded(name, kind.prefix)) return &kind;
    }
    return nullptr;
}

// The volume of the set a member belongs to: the plug-in's answer when it
// has one, else VOL-<scene> beside the member when that file exists.
std::string VolumeOfMember(const OrvuPlugin* plugin, const fs::path& member) {
    std::u16string wide;
    if (plugin != nullptr && Utf8ToWide(member.u8string(), &wide)) {
        int32_t flag = 0;
        NameList* list = plugin->identifySupportFiles(wide.c_str(), nullptr, &flag);
        std::string volume;
        if (list != nullptr && flag == 1 && list->count > 0 && list->names[0] != nullptr)
            WideToUtf8(list->names[0], &volume);
        HostError* ignored = nullptr;
        if (list != nullptr) NameListFree(list, &ignored);
        ErrorDispose(&ignored);
        if (!volume.empty()) return volume;
    }
    std::string name = member.filename().u8string();
    const bool lower = !name.empty() && name[0] >= 'a' && name[0] <= 'z';
    size_t scene = 4;
    // IMG-0d-<scene>: the band or CCD digit pair stands before the scene.
    if (StartsWithFolded(name, "IMG-") && name.size() > 7 && name[6] == '-') scene = 7;
    if (name.size() <= scene) return "";
    const fs::path volume = member.parent_path() / fs::u8path((lower ? "vol-" : "VOL-") +
                                                              name.substr(scene));
    std::error_code ec;
    return fs::is_regular_file(volume, ec) ? volume.u8string() : "";
}

// The one volume file directly in a folder, or "".
std::string VolumeInFolder(const fs::path& folder) {
    std::error_code ec;
    std::string found;
    int seen = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end && seen < 10000;
         it.increment(ec), ++seen) {
        const std::string name = it->path().filename().u8string();
        std::error_code kind;
        if (!StartsWithFolded(name, "VOL") || !it->is_regular_file(kind)) continue;
        if (!found.empty()) return "";  // several: the user has to choose
        found = it->path().u8string();
    }
    return found;
}

// Opening is not enough: some files open and then fail on the first read.
bool Readable(const std::string& path, std::string* reason) {
#if defined(_WIN32)
    std::u16string wide;
    NativeFile file;
    if (Utf8ToWide(path, &wide) && file.Open(wide.c_str())) return true;
    *reason = "the file cannot be opened";
    return false;
#else
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        *reason = std::strerror(errno != 0 ? errno : EACCES);
        return false;
    }
    unsigned char byte = 0;
    errno = 0;
    const bool ok = std::fread(&byte, 1, 1, file) == 1 || (std::feof(file) != 0 && errno == 0);
    if (!ok) *reason = std::strerror(errno != 0 ? errno : EIO);
    std::fclose(file);
    return ok;
#endif
}

bool MemberProblem(const OrvuPlugin* plugin, const fs::path& file, const std::string& path,
                   Diagnostic* diagnostic) {
    const MemberKind* kind = MemberOf(file.filename().u8string());
    if (kind == nullptr) return false;
    diagnostic->message = path + " is " + kind->what + ", not a volume file";
    const std::string volume = VolumeOfMember(plugin, file);
    diagnostic->hint = volume.empty() ? "give the volume file (VOL-...) of this dataset"
                                      : "give the volume file instead: " + volume;
    return true;
}

}  // namespace

bool FileProblem(const std::string& path, Diagnostic* diagnostic) {
    *diagnostic = Diagnostic{};
    const fs::path file = fs::u8path(path);
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    std::string reason;
    if (!fs::exists(status)) {
        diagnostic->message = "no such file: " + path;
        diagnostic->hint = "give the path of a volume file (VOL-...)";
    } else if (fs::is_directory(status)) {
        diagnostic->message = path + " is a folder, not a volume file";
        const std::string volume = VolumeInFolder(file);
        diagnostic->hint = volume.empty()
                               ? "give a volume file (VOL-...) in it, or use 'check -r' on the folder"
                               : "give its volume file: " + volume;
    } else if (!fs::is_regular_file(status)) {
        diagnostic->message = path + " is not a regular file";
        diagnostic->hint = "give the path of a volume file (VOL-...)";
    } else if (!Readable(path, &reason)) {
        diagnostic->message = "cannot read " + path + ": " + reason;
        diagnostic->hint = "check the file's permissions";
    } else {
        return false;
    }
    return true;
}

bool PathProblem(const OrvuPlugin* plugin, const std::string& path, Diagnostic* diagnostic) {
    if (FileProblem(path, diagnostic)) return true;
    return MemberProblem(plugin, fs::u8path(path), path, diagnostic);
}

std::string ReaderHint(const std::string& path, const std::string& reason) {
    // "<file>: file is missing": the one case with a plain remedy, also when
    // the reader goes on to say why it could not do without the file
    // ("...; the records cannot be derived: ...").
    const std::string problem = reason.substr(0, reason.find("; "));
    const std::string missing = ": file is missing";
    if (problem.size() > missing.size() &&
        problem.compare(problem.size() - missing.size(), missing.size(), missing) == 0) {
        const std::string file = problem.substr(0, problem.size() - missing.size());
        const std::string folder = fs::u8path(path).parent_path().u8string();
        return "put " + file + " in " + (folder.empty() ? std::string(".") : folder) +
               ", beside the volume file";
    }
    const std::string cut = ": the file is cut short";
    if (reason.size() > cut.size() && reason.compare(reason.size() - cut.size(), cut.size(), cut) == 0) {
        return "copy or download " + reason.substr(0, reason.find(':')) + " again: it is shorter than its lines";
    }
    if (reason.rfind(kFolderCountLead, 0) == 0) {
        return "give each scene a folder of its own, and move files that are not the scene's out of it";
    }
    return "see 'orvu-host explain " + path + "' for what the reader finds";
}

Diagnostic ReaderDiagnostic(const std::string& path, const std::string& headline) {
    Diagnostic diagnostic;
    const std::string problem = ReaderProblem(path);
    // A headline that already carries the reason (a refusal) says it once.
    const bool told = problem.empty() || headline.find(problem) != std::string::npos;
    diagnostic.message = told ? headline : headline + "; " + problem;
    diagnostic.hint = ReaderHint(path, problem);
    return diagnostic;
}

bool AcceptedVolume(const OrvuPlugin& plugin, const std::string& path, Diagnostic* diagnostic) {
    // The plug-in's yes is enough: it has opened and read the file, so the
    // host's own look at it (a stat, an open and a read) is only made to
    // tell why when the answer is no. A member's name is refused first, as
    // it always was, whatever the file holds.
    std::u16string wide;
    const bool utf8 = Utf8ToWide(path, &wide);
    const bool member = MemberOf(fs::u8path(path).filename().u8string()) != nullptr;
    int32_t flag = 0;
    if (utf8 && !member && plugin.isFileValid(wide.c_str(), nullptr, &flag) == 1) return true;
    if (PathProblem(&plugin, path, diagnostic)) return false;
    if (!utf8) {
        *diagnostic = Diagnostic{{}, "path is not valid UTF-8: " + path, ""};
        return false;
    }
    *diagnostic = ReaderDiagnostic(path, "not a valid volume file: " + path);
    return false;
}
