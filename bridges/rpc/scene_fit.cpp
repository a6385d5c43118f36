/*
 * Runs the fit from sampling to verdict, with separate points for fitting and checking so that the
 * residuals are not measured on the fitted points.
 */
#include "bridges/rpc/scene_fit.h"

#include <vector>

bool FitScene(const PushbroomModel& model, const HeightRange& heights, RpcModel* rpc, RpcFigures* figures,
              std::string* verdict, std::string* reason) {
    std::vector<RpcGroundPoint> fit, check;
    // The first failing step ends the chain and leaves its reason.
    if (!SampleModel(model, kRpcFitGrid, heights, &fit, reason) || !FitRpc(fit, rpc, figures, reason) ||
        !SampleModel(model, kRpcCheckGrid, heights, &check, reason))
        return false;
    if (!CheckRpc(*rpc, check, figures)) {
        *reason = "the fitted RPCs cannot be evaluated on the check grid";
        return false;
    }
    *verdict = RpcVerdict(*figures);
    return true;
}
