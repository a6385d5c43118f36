// Where the running host lives; the plug-in and the sample are found from it.
#ifndef ORVU_HOST_HOST_PATHS_H
#define ORVU_HOST_HOST_PATHS_H

#include <filesystem>

// Directory of the running executable; the working directory when unknown.
std::filesystem::path ExecutableDirectory();

#endif
