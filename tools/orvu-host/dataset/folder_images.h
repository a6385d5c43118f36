// The image-file count that recognition compares, told with its files: the
// plug-in counts every IMG-* entry of the volume's folder (but for the
// extensions aux and rrd) against the image files the volume describes, so
// a second scene unpacked into the same folder, or a stray
// "IMG-...aux.xml", makes a whole dataset invalid without any file of it
// being damaged.
#ifndef ORVU_HOST_FOLDER_IMAGES_H
#define ORVU_HOST_FOLDER_IMAGES_H

#include <cstdint>
#include <string>

// How that reason begins, so that a hint can tell it from the reader's.
constexpr char kFolderCountLead[] = "the folder holds ";

// Why the folder's count differs from the volume's (volumeCount, as the
// reader gives ImageFileCount), naming the entries that are not this
// scene's image files; "" when the counts agree or the folder cannot be
// listed. `path` is the volume file, UTF-8.
std::string FolderImageProblem(const std::string& path, int32_t volumeCount);

#endif
