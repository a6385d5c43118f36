// The unit of each leaf the dataset commands print, so the text output
// says "0.00037 s" where the JSON keys are documented with their units.
#ifndef ORVU_HOST_UNITS_H
#define ORVU_HOST_UNITS_H

#include <string>
#include <string_view>

#include "bridges/metadata/flat_paths.h"  // LeafKeyOf

// The unit of the leaf at a flattened path ("params.samples[3].vx"), or ""
// for counts, flags, texts, dimensionless values and members whose unit
// the records do not fix.
std::string UnitOf(const std::string& flatPath);
// UnitOf as a view of a constant text, for a path whose leaf key the caller
// already has: the flat sink asks for every number it prints, and knows the
// key from where it wrote it.
std::string_view UnitOfLeaf(std::string_view leafKey, std::string_view flatPath);

#endif
