// The leader's own geolocation, file by file, as a host compares a model
// with it: each image file's image-to-ground polynomial (CCD or band n in
// block n - 1 of the map projection record), the scene columns it serves,
// and how well a derived attitude fitted the polynomials. A plain value:
// it holds copies and nothing that needs releasing.
#ifndef ORVU_PLATFORM_LEADER_GEOLOCATION_H
#define ORVU_PLATFORM_LEADER_GEOLOCATION_H

#include <cstdint>
#include <string>
#include <vector>

#include "host/platform_api.h"

struct CeosLeaderFile {
    std::u16string name;         // the image file's name, no folder
    int32_t ccd = 0;             // CCD or band number
    bool usable = false;         // false: no block, or one that cannot serve
    // Scene columns the file serves: PRISM's CCD files side by side (each
    // less 16 columns at either edge), AVNIR-2's bands each the whole line.
    double firstColumn = 0, lastColumn = 0;
    // The polynomial's column is the scene column less this (0 when the
    // polynomial counts in scene columns).
    double columnShift = 0;
    double coefficients[40] = {};
};

struct CeosLeaderGeolocation {
    int32_t numColumns = 0, numRows = 0;
    // The height above GRS80 (m) the polynomials are taken at: the
    // products state none, so the ellipsoid itself.
    double height = 0.0;
    // Worst residual (pixels) of the attitude derived from the polynomials;
    // negative when the attitude was read from our supplementary file.
    double derivedFitPixels = -1.0;
    // AVNIR-2's band files overlay, each covering the whole scene line.
    bool filesOverlay = false;
    std::vector<CeosLeaderFile> files;  // in the reader's image order
};

// The geolocation of the last read of volumePath on this thread (the one
// a plug-in's extraction just made), else of a fresh read. False when the
// leader could not be read or memory ran out.
ORVU_PLATFORM_API bool CeosLeaderGeolocationOf(const char16_t* volumePath, CeosLeaderGeolocation* out);

// Latitude and longitude (degrees) that a file's own polynomial gives for a
// scene column and line (0-based, fractions allowed). False when the file
// is not usable or the answer is not a place on the Earth.
ORVU_PLATFORM_API bool CeosLeaderFilePoint(const CeosLeaderFile& file, double sceneColumn, double line,
                                           double* latitude, double* longitude);

#endif
