// Rational polynomial coefficients in the RPC00B form GDAL reads: line and
// sample as ratios of cubic polynomials in normalised latitude P, longitude
// L and height H, twenty terms each in the order
// 1 L P H LP LH PH L2 P2 H2 PLH L3 LP2 LH2 L2P P3 PH2 L2H P2H H3.
// Line and sample here are our pixel coordinates (0 at the centre of the
// first pixel); GDAL adds half a pixel to make them its corner-based ones.
#ifndef ORVU_HOST_RPC_MODEL_H
#define ORVU_HOST_RPC_MODEL_H

#include <string>

constexpr int kRpcTerms = 20;

struct RpcModel {
    double lineOff = 0.0, sampOff = 0.0, latOff = 0.0, lonOff = 0.0, heightOff = 0.0;
    double lineScale = 1.0, sampScale = 1.0, latScale = 1.0, lonScale = 1.0, heightScale = 1.0;
    double lineNum[kRpcTerms] = {}, lineDen[kRpcTerms] = {};
    double sampNum[kRpcTerms] = {}, sampDen[kRpcTerms] = {};
    double minLon = 0.0, minLat = 0.0, maxLon = 0.0, maxLat = 0.0;
    // RPC00B's 68 % error estimates in metres; -1 when unknown.
    double errBias = -1.0, errRand = -1.0;
};

// The twenty terms at normalised (P, L, H).
void RpcTermsAt(double p, double l, double h, double terms[kRpcTerms]);

// Line and sample of a ground point; false when a denominator vanishes.
bool RpcEvaluate(const RpcModel& rpc, double latitude, double longitude, double height,
                 double* line, double* sample);

// The RPC metadata items as GDAL names them: key, value (numbers in the
// shortest text that reads back to the same bits; coefficient lists space
// separated), in a fixed order.
struct RpcItem {
    std::string key;
    std::string value;
};
void RpcItems(const RpcModel& rpc, RpcItem items[20]);
constexpr int kRpcItemCount = 20;

// The text of an _RPC.TXT file: "KEY: value" lines, coefficients one per
// line as LINE_NUM_COEFF_1 .. _20.
std::string RpcText(const RpcModel& rpc);

#endif
