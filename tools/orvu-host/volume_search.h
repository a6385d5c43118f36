// The volume files under a directory tree, found with bounded depth and
// entry count and without entering links to folders.
#ifndef ORVU_HOST_VOLUME_SEARCH_H
#define ORVU_HOST_VOLUME_SEARCH_H

#include <cstddef>
#include <filesystem>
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

// True for a file name whose stem starts with "VOL" in any letter case.
bool IsVolumeFileName(const std::filesystem::path& name);

// Regular files (or links to them) named as volume files under `root`.
// Symbolic links to folders are never entered, so link loops cannot trap
// the walk; folders deeper than maxDepth are not entered.
VolumeSearchResult FindVolumeFiles(const std::filesystem::path& root, const VolumeSearch& search);

#endif
