#include "literal_reference.h"

#include "model/generic_params_assembly.h"

void EvaluateLagrangeWindowLiterally(const LagrangeWindow& window, double x,
                                     double out[kWindowOrdinates]) {
    for (int k = 0; k < kWindowOrdinates; ++k) {
        out[k] = LagrangeInterpolate(x, window.columns[0], window.columns[k + 1], kWindowNodes);
    }
}

double LiteralSiderealAngle(const UtcDateTime& time, SiderealDateCache& /*unused*/) {
    return GreenwichSiderealAngle(DaysSinceJ2000(time));
}

GenericPushbroomParams* AssembleGenericParamsLiterally(const SensorMetaData* metadata) {
    return AssembleGenericParamsWith(metadata, nullptr, nullptr, nullptr, nullptr,
                                     EvaluateLagrangeWindowLiterally, LiteralSiderealAngle,
                                     ResampledForm::TrackRecords);
}
