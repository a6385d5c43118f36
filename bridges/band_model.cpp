#include "bridges/band_model.h"

#include <cmath>

#include "core/native_file.h"

namespace {

// Refinements of the fold: the offsets are means over the grid and the
// fold is linear in them, so the second pass leaves well under a
// thousandth of a pixel.
constexpr int kFoldPasses = 2;

const FileAgreement* BandOf(const LeaderAgreement& agreement, int32_t band) {
    for (const FileAgreement& f : agreement.files)
        if (f.ccd == band && f.points > 0) return &f;
    return nullptr;
}

// Across: column u of the band sees what the model's u + across sees, so
// the detector's x moves by across pixels. Along: row v sees what the
// model's v + along sees; the line moves in the focal plane by what the
// ground's image crosses in along rows, the residual's rate times their
// time.
void Fold(const PushbroomModel& model, const FileAgreement& band, GenericPushbroomParams* params) {
    double* io = params->interiorOrientation;
    io[2] += io[0] * band.acrossPixels;
    io[5] += io[3] * band.acrossPixels;
    io[5] -= model.residualRate * band.alongPixels * model.scanLineInterval;
}

bool FoldBand(const GenericPushbroomParams& params, const std::u16string& volumePath, BridgeScene* scene,
              std::string* reason) {
    if (!scene->leader.read || !scene->leader.bands) {
        *reason = "--band is for AVNIR-2's band files, each of which covers the whole scene";
        return false;
    }
    // A copy of the record's values: its samples are only read.
    GenericPushbroomParams own = params;
    scene->bandAlong = scene->bandAcross = 0.0;
    for (int pass = 0; pass < kFoldPasses; ++pass) {
        const FileAgreement* band = BandOf(scene->leader, scene->band);
        if (band == nullptr) {
            *reason = "the dataset has no band " + std::to_string(scene->band) +
                      " with a geolocation polynomial to compare with";
            return false;
        }
        Fold(scene->model, *band, &own);
        scene->bandAlong += band->alongPixels;
        scene->bandAcross += band->acrossPixels;
        const int32_t status = PushbroomModelInit(&own, &scene->model);
        if (status != PUSHBROOM_OK) {
            *reason = std::string("no model of band ") + std::to_string(scene->band) + ": " +
                      PushbroomStatusText(status);
            return false;
        }
        scene->leader = CompareWithLeader(scene->model, volumePath.c_str());
    }
    return true;
}

}  // namespace

bool MeetLeader(const GenericPushbroomParams& params, BridgeScene* scene, std::string* reason) {
    std::u16string volume;
    if (!Utf8ToWide(scene->volumePath, &volume)) {
        *reason = "the volume path is not valid UTF-8: no leader to compare with";
        return scene->band == 0;
    }
    scene->leader = CompareWithLeader(scene->model, volume.c_str());
    return scene->band == 0 || FoldBand(params, volume, scene, reason);
}
