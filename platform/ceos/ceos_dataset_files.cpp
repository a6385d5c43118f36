#include "ceos/ceos_dataset_files.h"

#include <algorithm>

#include "core/ascii_case.h"
#include "core/directory_entries.h"
#include "core/native_file.h"

namespace ceos {

namespace {

constexpr size_t kImagePrefix = 7;   // "IMG-0d-"
constexpr size_t kVolumePrefix = 4;  // "VOL-"

bool EqualNoCase(const std::u16string& a, size_t from, const std::u16string& b) {
    if (a.size() < from || a.size() - from != b.size()) return false;
    for (size_t i = 0; i < b.size(); ++i) {
        if (AsciiLower(a[from + i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

bool KindIs(const std::u16string& name, const char16_t* kind) {
    for (size_t i = 0; i < 4; ++i) {
        if (i >= name.size() || AsciiLower(name[i]) != AsciiLower(kind[i])) return false;
    }
    return true;
}

size_t NameStart(const std::u16string& path) {
    const size_t slash = path.find_last_of(u"/\\");
    return slash == std::u16string::npos ? 0 : slash + 1;
}

DatasetFile Entry(const std::u16string& directory, const std::u16string& name) {
    return DatasetFile{directory + name, name, true};
}

void Match(const std::u16string& dir, const std::u16string& name, const std::u16string& scene,
           DatasetFiles* files, DatasetFile* volume) {
    struct Kind { const char16_t* prefix; DatasetFile* slot; };
    const Kind kinds[] = {{u"LED-", &files->leader}, {u"TRL-", &files->trailer},
                          {u"SUP-", &files->supplement}, {u"VOL-", volume}};
    for (const Kind& k : kinds) {
        if (KindIs(name, k.prefix) && EqualNoCase(name, kVolumePrefix, scene) && !k.slot->found) {
            *k.slot = Entry(dir, name);
        }
    }
    if (KindIs(name, u"IMG-") && name.size() > kImagePrefix && name[kImagePrefix - 1] == u'-' &&
        EqualNoCase(name, kImagePrefix, scene)) {
        files->images.push_back(Entry(dir, name));
    }
}

}  // namespace

std::u16string DatasetDirectory(const std::u16string& volumePath) {
    return volumePath.substr(0, NameStart(volumePath));
}

std::u16string ScenePart(const std::u16string& volumePath) {
    std::u16string stem = volumePath.substr(NameStart(volumePath));
    const size_t dot = stem.rfind(u'.');
    if (dot != std::u16string::npos) stem.resize(dot);
    return stem.size() > kVolumePrefix ? stem.substr(kVolumePrefix) : std::u16string();
}

DatasetFiles NameDatasetFiles(const std::u16string& volumePath) {
    DatasetFiles files;
    const size_t start = NameStart(volumePath);
    files.volume = Entry(volumePath.substr(0, start), volumePath.substr(start));
    const std::u16string scene = ScenePart(volumePath);
    // Names of files not found still name them in reasons.
    files.leader.name = u"LED-" + scene;
    files.trailer.name = u"TRL-" + scene;
    files.supplement.name = u"SUP-" + scene;
    return files;
}

void FindSiblingFiles(const std::u16string& volumePath, DatasetFiles* files) {
    const std::u16string dir = volumePath.substr(0, NameStart(volumePath));
    const std::u16string scene = ScenePart(volumePath);
    // Whatever was guessed before is replaced by what the directory holds.
    const DatasetFiles named = NameDatasetFiles(volumePath);
    files->leader = named.leader;
    files->trailer = named.trailer;
    files->supplement = named.supplement;
    files->images.clear();
    if (scene.empty()) return;
    std::vector<DirectoryEntry> listing;
    if (!ReadDirectoryEntries(dir.c_str(), &listing)) return;
    // Only names of a dataset kind can match; sorting just those keeps a
    // directory of many unrelated files cheap and gives the same order.
    const auto related = [](const std::u16string& name) {
        return KindIs(name, u"LED-") || KindIs(name, u"TRL-") || KindIs(name, u"SUP-") ||
               KindIs(name, u"IMG-") || KindIs(name, u"VOL-");
    };
    std::vector<std::u16string> names;
    for (const DirectoryEntry& entry : listing) {
        if (related(entry.name)) names.push_back(entry.name);
    }
    std::sort(names.begin(), names.end());
    DatasetFile volume;
    bool exactVolume = false;
    for (const std::u16string& name : names) {
        Match(dir, name, scene, files, &volume);
        exactVolume = exactVolume || name == files->volume.name;
    }
    // The volume name may come from the naming rules ("VOL-" + scene) while
    // the file on a case-sensitive file system is spelt in another case;
    // the listing itself tells, without a stat.
    if (volume.found && !exactVolume) files->volume = volume;
}

bool NameFilesFromPointers(const std::u16string& volumePath, const std::vector<int32_t>& digits,
                           DatasetFiles* files) {
    const std::u16string dir = volumePath.substr(0, NameStart(volumePath));
    const std::u16string scene = ScenePart(volumePath);
    if (scene.empty() || digits.empty()) return false;
    std::vector<DatasetFile> images;
    for (int32_t digit : digits) {
        if (digit < 0 || digit > 9) return false;
        images.push_back(Entry(dir, u"IMG-0" + std::u16string(1, char16_t(u'0' + digit)) + u"-" + scene));
    }
    std::sort(images.begin(), images.end(),
              [](const DatasetFile& a, const DatasetFile& b) { return a.name < b.name; });
    for (size_t i = 1; i < images.size(); ++i) {
        if (images[i].name == images[i - 1].name) return false;  // two pointers, one file
    }
    const DatasetFiles named = NameDatasetFiles(volumePath);
    files->leader = Entry(dir, named.leader.name);
    files->trailer = Entry(dir, named.trailer.name);
    files->supplement = Entry(dir, named.supplement.name);
    files->images = std::move(images);
    return true;
}

DatasetFiles FindDatasetFiles(const std::u16string& volumePath) {
    DatasetFiles files = NameDatasetFiles(volumePath);
    FindSiblingFiles(volumePath, &files);
    return files;
}

}  // namespace ceos
