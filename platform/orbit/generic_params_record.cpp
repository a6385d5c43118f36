// Creation and release of the generic pushbroom parameter record. The
// record and every block hanging on it are host-heap blocks.
#include "host/orbit_math.h"

extern "C" GenericPushbroomParams* CreateGenericParams(HostError** error) {
    if (error != nullptr) *error = nullptr;
    auto* params = static_cast<GenericPushbroomParams*>(
        HostAlloc(1, sizeof(GenericPushbroomParams)));
    if (params == nullptr && error != nullptr) {
        *error = ErrorNew(u"CreateGenericParams", 1, 2, nullptr,
                          u"Out of memory for the generic pushbroom parameters.");
    }
    return params;
}

extern "C" void ReleaseGenericParams(GenericPushbroomParams* params) {
    if (params == nullptr) return;
    HostFree(params->dateText);
    HostFree(params->samples);
    HostFree(params->auxArray);
    HostFree(params);
}
