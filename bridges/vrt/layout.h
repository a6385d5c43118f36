// Where the scene's pixels lie in the CEOS image files, in the model's own
// pixel space, as the reader describes the files: AVNIR-2 one band per
// file; PRISM the CCD files side by side, each less its overlap columns at
// either edge.
#ifndef ORVU_HOST_VRT_LAYOUT_H
#define ORVU_HOST_VRT_LAYOUT_H

#include <cstdint>
#include <string>
#include <vector>

#include "bridges/scene.h"

// Columns a PRISM CCD file shares with its neighbour at either edge.
constexpr int64_t kPrismOverlapColumns = 16;

struct VrtSource {
    std::string path;          // UTF-8, as the reader found it
    int32_t ccd = 0;
    int64_t imageOffset = 0;   // byte of the first used pixel of line 0
    int64_t pixelOffset = 0;   // bytes per pixel
    int64_t lineOffset = 0;    // bytes per image record
    int64_t columns = 0;       // pixels used from each line
    int64_t firstColumn = 0;   // where they go in the scene
};

struct VrtPlan {
    int64_t width = 0, height = 0;
    bool mosaic = false;       // PRISM: one band from several files
    std::string dataType;      // Byte or UInt16
    std::vector<VrtSource> sources;  // bands (AVNIR-2) or mosaic tiles (PRISM), by CCD
};

// Reads the dataset's image files through the reader; false with a reason
// when they do not make the model's scene.
bool PlanVrt(const BridgeScene& scene, VrtPlan* plan, std::string* reason);

#endif
