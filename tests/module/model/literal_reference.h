// The literal window evaluation: LagrangeInterpolate once per column, every
// product formed afresh. The reference the shared-product form must match
// bit for bit.
#ifndef ORVU_TESTS_MODEL_LITERAL_REFERENCE_H
#define ORVU_TESTS_MODEL_LITERAL_REFERENCE_H

#include "model/lagrange.h"
#include "model/time_scales.h"
#include "orvu/generic_params.h"
#include "orvu/records.h"

void EvaluateLagrangeWindowLiterally(const LagrangeWindow& window, double x,
                                     double out[kWindowOrdinates]);

// The sidereal angle step by step for every sample, the cache unused.
double LiteralSiderealAngle(const UtcDateTime& time, SiderealDateCache& unused);

// The whole assembly in its literal form: the resampled tracks as records
// with a block for every entry and time, every window evaluated column by
// column, every date stepped through. The module's form must give its bits.
GenericPushbroomParams* AssembleGenericParamsLiterally(const SensorMetaData* metadata);

#endif
