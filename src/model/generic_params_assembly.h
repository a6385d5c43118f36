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

// The sidereal angle of a sample's node time; SiderealAngleOfTime shares
// the per-date work through the cache, a literal form may ignore it.
typedef double (*SampleSidereal)(const UtcDateTime& time, SiderealDateCache& cache);

// How the resampled epochs are held on their way to the samples: as plain
// values that borrow the source nodes' times (the module's own), or as the
// two track records with a block for every entry and time, built and
// released as the resampling describes them (the literal reference).
enum class ResampledForm { Epochs, TrackRecords };

// The same with a chosen window evaluation of the resampling, a chosen
// form of the sidereal angle and of the resampled epochs; every
// combination gives the same bits.
GenericPushbroomParams* AssembleGenericParamsWith(const SensorMetaData* metadata,
                                                  GenericPushbroomParams* params,
                                                  int32_t* hostInt, void** hostPointer,
                                                  HostError** error, WindowEvaluator evaluate,
                                                  SampleSidereal sidereal = SiderealAngleOfTime,
                                                  ResampledForm form = ResampledForm::Epochs);

// The members of a new record, from the scene and sensor records. A null
// sweep start counts as the zero date and time.
void FillNewGenericParams(GenericPushbroomParams& params, const SceneRecord& scene,
                          const SensorRecord& sensor);

// Samples from the two tracks, cut to the imaging window; replaces samples.
void FillOrbitSamples(GenericPushbroomParams& params, const EphemerisRecord& ephemerisTrack,
                      const AttitudeRecord& attitudeTrack,
                      SampleSidereal sidereal = SiderealAngleOfTime);

// Samples from resampled epochs, cut to the imaging window; the same as
// FillOrbitSamples on the tracks made of those epochs, whose ephemeris
// track's interval is the one given.
struct ResampledEpoch;
void FillOrbitSamplesFromEpochs(GenericPushbroomParams& params, const ResampledEpoch* epochs,
                                int32_t n, double interval, SampleSidereal sidereal = SiderealAngleOfTime);

#endif
