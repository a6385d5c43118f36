// Every model against the product itself: for each image file (each PRISM
// CCD, each AVNIR-2 band) the model's ground points of a grid of its
// pixels, at the height the leader's polynomials are taken at, against
// that file's own image-to-ground polynomial. One computation for every
// tool that shows the figures.
#ifndef ORVU_PLATFORM_LEADER_AGREEMENT_H
#define ORVU_PLATFORM_LEADER_AGREEMENT_H

#include <string>
#include <vector>

#include "ceos/leader_geolocation.h"
#include "host/platform_api.h"
#include "orbit/pushbroom_model.h"

// Grid points a side, over each file's columns and the scene's rows.
constexpr int kLeaderGridSize = 9;

struct LeaderGridPoint {
    double column = 0, row = 0;          // scene pixel
    double latitude = 0, longitude = 0;  // the file's polynomial there
    bool compared = false;
    // Where the model puts the polynomial's ground point, less the pixel.
    double columnShift = 0, rowShift = 0;
};

struct FileAgreement {
    std::string name;  // UTF-8, no folder
    int32_t ccd = 0;
    bool usable = false;  // the file has a polynomial that can serve
    int points = 0;       // grid points compared
    double maxPixels = 0, rmsPixels = 0, maxMetres = 0, rmsMetres = 0;
    // The mean shift over the grid: along track in rows, across in columns.
    double alongPixels = 0, acrossPixels = 0;
    std::vector<LeaderGridPoint> grid;
};

struct LeaderAgreement {
    bool read = false;  // the leader's geolocation was there to compare with
    bool bands = false; // the files overlay (AVNIR-2's bands)
    double height = 0;
    int gridSize = 0;
    double derivedFitPixels = -1;  // negative: the attitude was read, not derived
    std::vector<FileAgreement> files;
    // Over every point of every file.
    int points = 0;
    double maxPixels = 0, rmsPixels = 0, maxMetres = 0, rmsMetres = 0;
};

ORVU_PLATFORM_API LeaderAgreement CompareWithLeader(const PushbroomModel& model,
                                                    const CeosLeaderGeolocation& geolocation,
                                                    int gridSize = kLeaderGridSize);
// The geolocation of the volume's last read on this thread (a plug-in's
// extraction), else of a fresh read.
ORVU_PLATFORM_API LeaderAgreement CompareWithLeader(const PushbroomModel& model, const char16_t* volumePath,
                                                    int gridSize = kLeaderGridSize);
// The same for a parameter record; nothing compared when no model can be
// built from it.
ORVU_PLATFORM_API LeaderAgreement CompareWithLeader(const GenericPushbroomParams* params,
                                                    const char16_t* volumePath, int gridSize = kLeaderGridSize);

// The file that lies furthest off, or null when none was compared.
ORVU_PLATFORM_API const FileAgreement* WorstFile(const LeaderAgreement& agreement);

#endif
