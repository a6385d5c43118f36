// Every model against the product itself: for each image file (each PRISM
// CCD, each AVNIR-2 band) the model's ground points of a grid of its
// pixels, at the height the leader's polynomials are taken at, against
// that file's own image-to-ground polynomial. One computation for every
// command that shows the figures (explain, check, check -r, metadata,
// report, isd, rpc).
#ifndef ORVU_HOST_LEADER_AGREEMENT_H
#define ORVU_HOST_LEADER_AGREEMENT_H

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ceos/leader_geolocation.h"
#include "orbit/pushbroom_model.h"

// A file whose polynomial lies further than this from the model is a
// problem worth naming; so is a derived attitude that fits worse.
constexpr double kLeaderProblemPixels = 0.5;
// A band further than this off the model is worth a model of its own.
constexpr double kBandModelPixels = 0.1;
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

LeaderAgreement CompareWithLeader(const PushbroomModel& model, const CeosLeaderGeolocation& geolocation,
                                  int gridSize = kLeaderGridSize);
// The geolocation of the volume's last read on this thread (the plug-in's
// extraction), else of a fresh read.
LeaderAgreement CompareWithLeader(const PushbroomModel& model, const std::u16string& volumePath,
                                  int gridSize = kLeaderGridSize);
// The same for a parameter record; nothing compared when no model can be
// built from it.
LeaderAgreement CompareWithLeader(const GenericPushbroomParams* params, const std::u16string& volumePath,
                                  int gridSize = kLeaderGridSize);

// The file that lies furthest off, or null when none was compared.
const FileAgreement* WorstFile(const LeaderAgreement& agreement);
// One line per file further than kLeaderProblemPixels off (or with nothing
// compared), and for a derived attitude that fits worse than that.
std::vector<std::string> AgreementProblems(const LeaderAgreement& agreement);
// One line per band further than kBandModelPixels off, with its remedy.
std::vector<std::string> BandNotes(const LeaderAgreement& agreement);
// One line per file: its figures and offsets.
std::vector<std::string> AgreementLines(const LeaderAgreement& agreement);
// "lies 27.1 px (67.9 m) off the leader (IMG-02-...)" for check; empty
// when every file is within kLeaderProblemPixels.
std::string AgreementVerdict(const LeaderAgreement& agreement);
// The figures, files and problems; null when nothing could be compared.
nlohmann::ordered_json AgreementJson(const LeaderAgreement& agreement);

#endif
