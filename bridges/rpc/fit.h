// Fitting RPC00B coefficients to the pushbroom model: ground points of a
// regular grid of pixels at several heights, a regularised least-squares
// fit of each ratio (reweighted by the denominator), and a check on a
// denser grid between the fitted points.
#ifndef ORVU_HOST_RPC_FIT_H
#define ORVU_HOST_RPC_FIT_H

#include <string>
#include <vector>

#include "bridges/heights.h"
#include "orbit/pushbroom_model.h"
#include "bridges/rpc/model.h"

struct RpcGroundPoint {
    double latitude, longitude, height;  // degrees, metres
    double line, sample;                 // our pixel coordinates
};

struct RpcGrid {
    int columns, rows, heights;          // points along each axis, >= 2
    double shift;                        // fraction of a cell the grid is moved by
};

// The fit grid and the denser check grid, whose points fall between the
// fit grid's.
constexpr RpcGrid kRpcFitGrid = {7, 7, 5, 0.0};
constexpr RpcGrid kRpcCheckGrid = {14, 14, 6, 0.37};

// Refusal bounds.
constexpr double kRpcMaxResidual = 0.05;     // pixels
constexpr double kRpcMaxCondition = 1.0e8;   // of the scaled term design
constexpr double kRpcRidge = 1.0e-12;        // relative to the largest singular value

struct RpcFigures {
    double maxResidual = 0.0, rmsResidual = 0.0;  // pixels, distance in the image
    double maxLine = 0.0, maxSample = 0.0;
    // Of the twenty-term design over the normalised ground points, columns
    // scaled: large when the points do not span the three dimensions (the
    // denominators' own redundancy is what the ridge absorbs).
    double condition = 0.0;
    int fitPoints = 0, checkPoints = 0;
};

// Ground points of the grid over the scene (pixel edges included) between
// the heights; false with a reason when the model gives none for one.
bool SampleModel(const PushbroomModel& model, const RpcGrid& grid, const HeightRange& heights,
                 std::vector<RpcGroundPoint>* points, std::string* reason);

// Offsets and scales from the points, then both ratios.
bool FitRpc(const std::vector<RpcGroundPoint>& points, RpcModel* rpc, RpcFigures* figures,
            std::string* reason);

// Residuals of the RPCs at the points, into figures.
bool CheckRpc(const RpcModel& rpc, const std::vector<RpcGroundPoint>& points, RpcFigures* figures);

// Why the figures refuse the fit (ill-conditioned, or over the residual
// bound), with the figures; empty when the fit may be used.
std::string RpcVerdict(const RpcFigures& figures);

#endif
