/*
 * Fills the two RPC error estimates in metres. The bias comes from the leader agreement already
 * stored in the scene, while the random part is the fit's pixel residual multiplied by a ground
 * sampling measured on the model. CheckRpc must have filled the figures first: a default residual
 * of 0 would give an errRand of 0, not the unknown -1.
 */
#include "bridges/rpc/errors.h"

#include <cmath>

namespace {

bool GroundAt(const PushbroomModel& model, double column, double row, double point[3]) {
    double lat = 0, lon = 0;
    if (PushbroomImageToGround(&model, column, row, 0.0, &lat, &lon) != PUSHBROOM_OK) return false;
    // Earth-fixed coordinates make the distances plain metres, with no special case at the
    // antimeridian.
    PushbroomEarthFixed(lat, lon, 0.0, point);
    return true;
}

double Distance(const double a[3], const double b[3]) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The figures of the band given, else of every file.
double BiasMetres(const BridgeScene& scene) {
    const LeaderAgreement& a = scene.leader;
    if (scene.band == 0) return a.points > 0 ? a.rmsMetres : -1.0;
    for (const FileAgreement& f : a.files)
        if (f.ccd == scene.band && f.points > 0) return f.rmsMetres;
    return -1.0;
}

}  // namespace

double GroundSampling(const PushbroomModel& model) {
    const double u = 0.5 * (model.numColumns - 1), v = 0.5 * (model.numRows - 1);
    double centre[3], across[3], along[3];
    if (!GroundAt(model, u, v, centre) || !GroundAt(model, u + 1.0, v, across) ||
        !GroundAt(model, u, v + 1.0, along))
        return 0.0;
    return 0.5 * (Distance(centre, across) + Distance(centre, along));
}

void SetRpcErrors(const BridgeScene& scene, const RpcFigures& figures, RpcModel* rpc) {
    rpc->errBias = BiasMetres(scene);
    const double sampling = GroundSampling(scene.model);
    // A residual of 0.02 px at 10 m per pixel gives 0.2 m.
    rpc->errRand = sampling > 0.0 && std::isfinite(figures.rmsResidual) ? figures.rmsResidual * sampling : -1.0;
}
