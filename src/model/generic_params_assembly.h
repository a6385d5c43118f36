// Assembly of the host's generic pushbroom parameter record from a metadata
// record: the fixed members of a new record and the orbit sample track.
#ifndef ORVU_MODEL_GENERIC_PARAMS_ASSEMBLY_H
#define ORVU_MODEL_GENERIC_PARAMS_ASSEMBLY_H

#include "host/host_core.h"
#include "model/lagrange.h"
#include "model/time_scales.h"
#include "orvu/generic_params.h"

// Clears the out-parameters, then fills params (or a new record when params
// is null) and returns it. A null metadata record or a missing scene,
// ephemeris, attitude or sensor record returns params untouched (null when
// none was passed). A failed allocation leaves sampleCount 0 and samples
// null. The error holder always comes back null.
GenericPushbroomParams* AssembleGenericParams(const SensorMetaData* metadata,
                                              GenericPushbroomParams* params, void* hostArgument,
                                              int32_t* hostInt, void** hostPointer,
                                              HostError** error);

// The members of a new record, from the scene and sensor records. A null
// sweep start counts as the zero date and time.
void FillNewGenericParams(GenericPushbroomParams& params, const SceneRecord& scene,
                          const SensorRecord& sensor);

// Samples from resampled epochs, cut to the imaging window; replaces
// samples, the epochs lying interval seconds apart. The same bits as samples made from the track records of those
// epochs (tests/module/model/literal_reference.h).
struct ResampledEpoch;
void FillOrbitSamplesFromEpochs(GenericPushbroomParams& params, const ResampledEpoch* epochs,
                                int32_t n, double interval);

#endif
