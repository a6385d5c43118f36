/*
 * Evaluates fitted RPCs at ground points and writes them out as metadata items or as text.
 * RpcTermsAt fixes the term order that the fit and the evaluation share, so a coefficient's index
 * has the same meaning in both. RpcText builds on RpcItems and relies on the order of its
 * coefficient lists.
 */
#include "bridges/rpc/model.h"

#include <cmath>

#include "bridges/json_numbers.h"

using bridges::JsonDouble;

namespace {

double Polynomial(const double c[kRpcTerms], const double t[kRpcTerms]) {
    double sum = 0.0;
    for (int k = 0; k < kRpcTerms; ++k) sum += c[k] * t[k];
    return sum;
}

std::string Number(double value) { return JsonDouble(value).dump(); }

std::string List(const double c[kRpcTerms]) {
    std::string text;
    for (int k = 0; k < kRpcTerms; ++k) text += (k == 0 ? "" : " ") + Number(c[k]);
    return text;
}

}  // namespace

// Latitude is the first argument although longitude is the first linear term. The index is the
// contract: t[12], for instance, is L P2, and reordering the terms would change the meaning of
// coefficients already written out.
void RpcTermsAt(double p, double l, double h, double t[kRpcTerms]) {
    t[0] = 1.0;
    t[1] = l;
    t[2] = p;
    t[3] = h;
    t[4] = l * p;
    t[5] = l * h;
    t[6] = p * h;
    t[7] = l * l;
    t[8] = p * p;
    t[9] = h * h;
    t[10] = p * l * h;
    t[11] = l * l * l;
    t[12] = l * p * p;
    t[13] = l * h * h;
    t[14] = l * l * p;
    t[15] = p * p * p;
    t[16] = p * h * h;
    t[17] = l * l * h;
    t[18] = p * p * h;
    t[19] = h * h * h;
}

bool RpcEvaluate(const RpcModel& rpc, double latitude, double longitude, double height,
                 double* line, double* sample) {
    double t[kRpcTerms];
    RpcTermsAt((latitude - rpc.latOff) / rpc.latScale, (longitude - rpc.lonOff) / rpc.lonScale,
               (height - rpc.heightOff) / rpc.heightScale, t);
    const double lineDen = Polynomial(rpc.lineDen, t), sampDen = Polynomial(rpc.sampDen, t);
    // Only an exact zero stops here; a denominator so small that the quotient overflows is caught
    // by the finite test below, after the outputs have been written.
    if (lineDen == 0.0 || sampDen == 0.0) return false;
    *line = Polynomial(rpc.lineNum, t) / lineDen * rpc.lineScale + rpc.lineOff;
    *sample = Polynomial(rpc.sampNum, t) / sampDen * rpc.sampScale + rpc.sampOff;
    return std::isfinite(*line) && std::isfinite(*sample);
}

void RpcItems(const RpcModel& rpc, RpcItem items[kRpcItemCount]) {
    const RpcItem list[kRpcItemCount] = {
        {"ERR_BIAS", Number(rpc.errBias)}, {"ERR_RAND", Number(rpc.errRand)},
        {"LINE_OFF", Number(rpc.lineOff)}, {"SAMP_OFF", Number(rpc.sampOff)},
        {"LAT_OFF", Number(rpc.latOff)}, {"LONG_OFF", Number(rpc.lonOff)},
        {"HEIGHT_OFF", Number(rpc.heightOff)}, {"LINE_SCALE", Number(rpc.lineScale)},
        {"SAMP_SCALE", Number(rpc.sampScale)}, {"LAT_SCALE", Number(rpc.latScale)},
        {"LONG_SCALE", Number(rpc.lonScale)}, {"HEIGHT_SCALE", Number(rpc.heightScale)},
        {"LINE_NUM_COEFF", List(rpc.lineNum)}, {"LINE_DEN_COEFF", List(rpc.lineDen)},
        {"SAMP_NUM_COEFF", List(rpc.sampNum)}, {"SAMP_DEN_COEFF", List(rpc.sampDen)},
        {"MIN_LONG", Number(rpc.minLon)}, {"MIN_LAT", Number(rpc.minLat)},
        {"MAX_LONG", Number(rpc.maxLon)}, {"MAX_LAT", Number(rpc.maxLat)}};
    for (int k = 0; k < kRpcItemCount; ++k) items[k] = list[k];
}

std::string RpcText(const RpcModel& rpc) {
    RpcItem items[kRpcItemCount];
    RpcItems(rpc, items);
    // Must follow the order in which RpcItems lists its _COEFF items, since the index only
    // advances from one such item to the next.
    const double* lists[4] = {rpc.lineNum, rpc.lineDen, rpc.sampNum, rpc.sampDen};
    std::string text;
    int list = 0;
    for (const RpcItem& item : items) {
        if (item.key.find("_COEFF") == std::string::npos) {
            text += item.key + ": " + item.value + "\n";
            continue;
        }
        // Each list is spread over twenty numbered lines counted from 1, so the text has 16 single
        // values and 80 coefficients, 96 lines in all.
        for (int k = 0; k < kRpcTerms; ++k)
            text += item.key + "_" + std::to_string(k + 1) + ": " + Number(lists[list][k]) + "\n";
        ++list;
    }
    return text;
}
