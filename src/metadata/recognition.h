// Dataset recognition from file names and the volume's image-file count.
// Neither operation hands a report to its caller: whatever report arises is
// shown to the user and disposed of inside.
#ifndef ORVU_METADATA_RECOGNITION_H
#define ORVU_METADATA_RECOGNITION_H

#include <cstdint>

#include "host/host_core.h"

// 1 when path is the volume file of a readable dataset, else 0; the flag
// (when given) gets the same value.
int32_t IsFileValid(const char16_t* path, const char16_t* dir, int32_t* flag);

// The VOL, LED, TRL and SUP paths that belong to an image or volume file,
// or null; the flag (when given) is 1 exactly when a list comes back.
NameList* IdentifySupportFiles(const char16_t* path, const char16_t* dir, int32_t* flag);

#endif
