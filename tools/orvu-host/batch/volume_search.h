// The volume files under a directory tree, found with bounded depth and
// entry count and without entering links to folders.
#ifndef ORVU_HOST_VOLUME_SEARCH_H
#define ORVU_HOST_VOLUME_SEARCH_H

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct VolumeSearch {
    int maxDepth = 16;             // folder levels below the root that are entered
    size_t maxEntries = 1000000;   // directory entries looked at in all
};

struct VolumeSearchResult {
    std::vector<std::filesystem::path> volumes;  // sorted
    std::vector<std::string> warnings;           // folders that could not be read, limits hit
    bool complete = true;  // false when a limit or an unreadable folder cut the walk short
};

// What a streaming walk hands on: each volume file as it is found, each
// warning as it arises.
struct VolumeVisitor {
    std::function<void(const std::filesystem::path&)> volume;
    std::function<void(const std::string&)> warning;
};

// True for a file name whose stem starts with "VOL" in any letter case.
bool IsVolumeFileName(const std::filesystem::path& name);

// Walks `root` folder by folder, each folder's names in sorted order, so
// the volumes come in the order of sorted paths without the whole list
// ever being held: only the names of the folders on the current branch.
// Returns false when a limit or an unreadable folder cut the walk short.
bool WalkVolumeFiles(const std::filesystem::path& root, const VolumeSearch& search,
                     const VolumeVisitor& visitor);

// Regular files (or links to them) named as volume files under `root`.
// Symbolic links to folders are never entered, so link loops cannot trap
// the walk; folders deeper than maxDepth are not entered.
VolumeSearchResult FindVolumeFiles(const std::filesystem::path& root, const VolumeSearch& search);

#endif
