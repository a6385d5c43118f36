// Writes a complete file set for the options; returns the paths written,
// the volume file first. Throws std::invalid_argument for bad options and
// std::runtime_error when a file cannot be written.
#ifndef ORVU_SYNTH_DATASET_H
#define ORVU_SYNTH_DATASET_H

#include <string>
#include <vector>

#include "synth_scene.h"

namespace synth {

std::vector<std::string> WriteDataset(const Scene& scene);

}  // namespace synth

#endif
