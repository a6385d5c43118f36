// Recognition of an ALOS CEOS file set by the names of its files.
#include "metadata/recognition.h"

#include "host/ceos_reader.h"

namespace {

// Capacities of the path buffers, in characters, terminator included.
constexpr int32_t kDirectoryCapacity = 255;
constexpr int32_t kStemCapacity = 256;
constexpr int32_t kExtensionCapacity = 255;

// Characters before the scene part: "VOL" plus one, "IMG" plus four.
constexpr int32_t kVolumePrefixLength = 4;
constexpr int32_t kImagePrefixLength = 7;

enum Sibling { kVol, kLed, kTrl, kSup, kSiblingCount };

const char16_t* const kSiblingFormats[kSiblingCount] = {
    u"%sVOL-%s", u"%sLED-%s", u"%sTRL-%s", u"%sSUP-%s"};

// Where each append of the support list is reported from.
const int32_t kAppendLocations[kSiblingCount] = {430, 432, 434, 436};

struct PathParts {
    char16_t directory[kDirectoryCapacity] = {};
    char16_t stem[kStemCapacity] = {};
};

void SplitPath(const char16_t* path, PathParts* parts) {
    PathDirectory(path, parts->directory, kDirectoryCapacity);
    PathStem(path, parts->stem, kStemCapacity);
}

bool HasKind(const char16_t* stem, const char16_t* kind) {
    return WidePrefixEqualNoCase(stem, kind, 3) != 0;
}

bool IsAlosStem(const char16_t* stem) {
    return WideContainsNoCase(stem, u"ALPSM") != 0 || WideContainsNoCase(stem, u"ALAV") != 0;
}

// The stem from character `skip` on; never past the terminator, so a stem
// shorter than its prefix gives an empty scene part.
const char16_t* ScenePart(const char16_t* stem, int32_t skip) {
    const int32_t length = WideLength(stem);
    return stem + (skip < length ? skip : length);
}

struct Siblings {
    char16_t* names[kSiblingCount] = {};
    ~Siblings() {
        for (char16_t* name : names) HostFree(name);
    }
};

void FormSiblings(const char16_t* dir, const char16_t* scene, Siblings* siblings,
                  HostError** local) {
    for (int i = 0; i < kSiblingCount; ++i) {
        siblings->names[i] = WideFormat(kSiblingFormats[i], local, dir, scene);
    }
}

bool AnySiblingExists(const Siblings& siblings, HostError** local) {
    for (const char16_t* name : siblings.names) {
        if (name != nullptr && PathExists(name, local)) return true;
    }
    return false;
}

int32_t CountImageFiles(const NameList* list) {
    int32_t count = 0;
    for (int32_t i = 0; i < list->count; ++i) {
        char16_t extension[kExtensionCapacity] = {};
        PathExtension(list->names[i], extension, kExtensionCapacity);
        if (!WideEqualNoCase(extension, u"aux") && !WideEqualNoCase(extension, u"rrd")) ++count;
    }
    return count;
}

void ShowAndDispose(HostError** local) {
    if (*local == nullptr) return;
    ErrorShow(*local);
    ErrorDispose(local);
}

// The pending report is shown first; a report from freeing the list is
// not worth showing and is dropped.
void ShowThenFree(NameList* list, HostError** local) {
    ShowAndDispose(local);
    if (list == nullptr) return;
    NameListFree(list, local);
    ErrorDispose(local);
}

// Compares the volume's image-file count with the IMG-* files beside path.
// The reader is null only when memory is exhausted; the answer is then 0.
int32_t CompareImageCount(CeosReader* reader, const char16_t* imageDirectory,
                          NameList** list, HostError** local) {
    if (reader == nullptr) return 0;
    reader->Open(u"rb");
    reader->MinCcdNumber();
    const int32_t expected = reader->ImageFileCount();
    *list = ListFilesMatching(imageDirectory, u"IMG-*");
    if (*list == nullptr) {
        *local = ErrorNew(u"IsFileValid", 301, 2, *local, u"No images in specified path!");
        return 0;
    }
    const int32_t answer = CountImageFiles(*list) == expected ? 1 : 0;
    reader->Close();
    return answer;
}

int32_t CheckVolume(const PathParts& parts, const char16_t* dir, HostError** local) {
    const char16_t* siblingDir = dir != nullptr ? dir : parts.directory;
    Siblings siblings;
    FormSiblings(siblingDir, ScenePart(parts.stem, kVolumePrefixLength), &siblings, local);
    if (!AnySiblingExists(siblings, local) || siblings.names[kVol] == nullptr) return 0;
    CeosReader* reader = CeosReader::Create(siblings.names[kVol]);
    NameList* list = nullptr;
    const int32_t answer = CompareImageCount(reader, parts.directory, &list, local);
    ShowThenFree(list, local);
    CeosReader::Delete(reader);
    return answer;
}

// Appends the four names; on a failed append the local holder holds the
// module's report and the list built so far comes back for release.
NameList* AppendSiblings(const Siblings& siblings, HostError** local, bool* complete) {
    NameList* list = nullptr;
    *complete = false;
    for (int i = 0; i < kSiblingCount; ++i) {
        list = NameListAppend(list, siblings.names[i], local);
        if (*local != nullptr) {
            *local = ErrorNew(u"IdentifySupportFiles", kAppendLocations[i], 2, *local,
                              u"rilk_StringListAppend");
            return list;
        }
    }
    *complete = true;
    return list;
}

// Where names tell letter case apart, a formed name ("LED-" + scene) may
// exist only in another spelling ("led-..."); the host must get the names
// it can open. A name that exists as formed is kept as formed. The spelling
// is found by the same look-up that tells whether the file exists, so each
// name costs one stat, not two. False when a file is missing, or when a
// name cannot be had (the platform's report then in the local holder).
bool SpellAsOnDisk(Siblings* siblings, HostError** local) {
    for (char16_t*& name : siblings->names) {
        if (name == nullptr) return false;
        char16_t* spelled = PathAsOnDisk(name, local);
        if (spelled == nullptr) return false;
        HostFree(name);
        name = spelled;
    }
    return true;
}

NameList* CollectSupportFiles(const char16_t* siblingDir, const char16_t* scene,
                              HostError** local) {
    Siblings siblings;
    FormSiblings(siblingDir, scene, &siblings, local);
    if (!SpellAsOnDisk(&siblings, local)) return nullptr;
    bool complete = false;
    NameList* list = AppendSiblings(siblings, local, &complete);
    if (complete) return list;
    // The failing append's report is shown before the partial list goes.
    ShowThenFree(list, local);
    return nullptr;
}

}  // namespace

int32_t IsFileValid(const char16_t* path, const char16_t* dir, int32_t* flag) {
    if (flag != nullptr) *flag = 0;
    if (path == nullptr) return 0;
    HostError* local = nullptr;
    PathParts parts;
    SplitPath(path, &parts);
    int32_t answer = 0;
    if (HasKind(parts.stem, u"VOL") && IsAlosStem(parts.stem)) {
        answer = CheckVolume(parts, dir, &local);
    }
    ShowAndDispose(&local);
    if (answer == 1 && flag != nullptr) *flag = 1;
    return answer;
}

NameList* IdentifySupportFiles(const char16_t* path, const char16_t* dir, int32_t* flag) {
    if (flag != nullptr) *flag = 0;
    if (path == nullptr) return nullptr;
    HostError* local = nullptr;
    PathParts parts;
    SplitPath(path, &parts);
    const char16_t* scene = nullptr;
    if (HasKind(parts.stem, u"IMG") && IsAlosStem(parts.stem)) {
        scene = ScenePart(parts.stem, kImagePrefixLength);
    } else if (HasKind(parts.stem, u"VOL") && IsAlosStem(parts.stem)) {
        scene = ScenePart(parts.stem, kVolumePrefixLength);
    }
    NameList* list = nullptr;
    if (scene != nullptr) {
        list = CollectSupportFiles(dir != nullptr ? dir : parts.directory, scene, &local);
    }
    ShowAndDispose(&local);
    if (list != nullptr && flag != nullptr) *flag = 1;
    return list;
}
