// The files a dataset command reads, so that no output is written over
// them: the volume and every file of its folder that carries the volume's
// scene name (leader, images, trailer, supplement); the plug-in and the
// window scripts (*.tgs) of its folder.
#ifndef ORVU_HOST_DATASET_FILES_H
#define ORVU_HOST_DATASET_FILES_H

#include <string>
#include <vector>

// UTF-8 paths; the volume first. Files that cannot be listed are left out
// (the output check compares identities, so a missing one cannot match).
std::vector<std::string> DatasetFiles(const std::string& volumePath);
std::vector<std::string> CommandInputs(const std::string& volumePath, const std::string& pluginPath);

#endif
