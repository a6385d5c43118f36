// The RPC fit of a scene's model as the bridges deliver it: fitted on the
// fit grid, checked on the denser grid, judged by the refusal bounds.
#ifndef ORVU_BRIDGES_RPC_SCENE_FIT_H
#define ORVU_BRIDGES_RPC_SCENE_FIT_H

#include <string>

#include "bridges/heights.h"
#include "bridges/rpc/fit.h"

// False with a reason when there is no fit at all; otherwise rpc and the
// figures, and *verdict the reason the fit is refused (empty when usable).
bool FitScene(const PushbroomModel& model, const HeightRange& heights, RpcModel* rpc, RpcFigures* figures,
              std::string* verdict, std::string* reason);

#endif
