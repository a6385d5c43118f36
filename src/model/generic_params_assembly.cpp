// The generic parameter assembly: a new or refreshed record, the resampled
// tracks, the samples, and the release of the tracks.
#include "model/generic_params_assembly.h"

#include "host/orbit_math.h"
#include "model/resample_tracks.h"

namespace {

bool HasSubRecords(const SensorMetaData* metadata) {
    return metadata != nullptr && metadata->scene != nullptr && metadata->ephemeris != nullptr &&
           metadata->attitude != nullptr && metadata->sensor != nullptr;
}

void ClearOutputs(int32_t* hostInt, void** hostPointer, HostError** error) {
    if (error != nullptr) *error = nullptr;
    if (hostPointer != nullptr) *hostPointer = nullptr;
    if (hostInt != nullptr) *hostInt = 0;
}

GenericPushbroomParams* CreateFilledRecord(const SensorMetaData& metadata) {
    HostError* local = nullptr;
    GenericPushbroomParams* params = CreateGenericParams(&local);
    ErrorDispose(&local);
    if (params != nullptr) FillNewGenericParams(*params, *metadata.scene, *metadata.sensor);
    return params;
}

void BuildSamples(GenericPushbroomParams& params, const SensorMetaData& metadata) {
    ResampledEpoch epochs[kTrackCapacity];
    const int32_t n = ResampleEpochs(metadata.ephemeris, metadata.attitude,
                                     metadata.scene->sweepStartUtc, EvaluateLagrangeWindow, epochs);
    FillOrbitSamplesFromEpochs(params, epochs, n, TrackStepOf(metadata.attitude).ephemeris);
}

}  // namespace

GenericPushbroomParams* AssembleGenericParams(const SensorMetaData* metadata,
                                              GenericPushbroomParams* params, void* hostArgument,
                                              int32_t* hostInt, void** hostPointer,
                                              HostError** error) {
    (void)hostArgument;  // the host's own; the module never reads it
    ClearOutputs(hostInt, hostPointer, error);
    if (!HasSubRecords(metadata)) return params;
    if (params != nullptr) {
        HostFree(params->samples);
        params->samples = nullptr;
    } else {
        params = CreateFilledRecord(*metadata);
        if (params == nullptr) return nullptr;
    }
    // Until the samples are built the record says it has none.
    params->sampleCount = 0;
    BuildSamples(*params, *metadata);
    return params;
}
