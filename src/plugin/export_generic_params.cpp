// The export that builds the host's generic pushbroom parameter record.
#include "model/generic_params_assembly.h"
#include "orvu/orvu.h"

extern "C" ORVU_EXPORT GenericPushbroomParams* orvuExtractGenericParams(
    const SensorMetaData* metadata, GenericPushbroomParams* params, void* hostArgument,
    int32_t* hostInt, void** hostPointer, HostError** error) {
    try {
        return AssembleGenericParams(metadata, params, hostArgument, hostInt, hostPointer, error);
    } catch (...) {
        // Nothing below throws; a host must never see an exception anyway.
        if (error != nullptr) *error = nullptr;
        return params;
    }
}
