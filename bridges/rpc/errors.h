// RPC00B's error estimates for a fitted scene, in metres on the ground:
// ERR_BIAS the model's RMS distance from the product's own geolocation
// polynomials (the part of the error that a whole scene shares), ERR_RAND
// the fit's RMS residual against the model (the part that varies from
// point to point).
#ifndef ORVU_BRIDGES_RPC_ERRORS_H
#define ORVU_BRIDGES_RPC_ERRORS_H

#include "bridges/rpc/fit.h"
#include "bridges/rpc/model.h"
#include "bridges/scene.h"

// Sets rpc->errBias and rpc->errRand; each stays -1 when it cannot be known.
void SetRpcErrors(const BridgeScene& scene, const RpcFigures& figures, RpcModel* rpc);

// Metres on the ground per pixel at the scene centre at height 0, the mean
// of the column and row directions; 0 when the model has no answer there.
double GroundSampling(const PushbroomModel& model);

#endif
