// The two sensor instances, the current one, and the exports that describe
// them to the host. Firewalls: nothing thrown inside reaches the host.
#include "host/host_core.h"
#include "orvu/orvu.h"
#include "plugin/sensor_titles.h"

const SensorTitleTable SensorTitles = {2, {u"ALOS AVNIR", u"ALOS PRISM"}};
std::atomic<int32_t> currentInstance{0};

namespace {

// The title of an instance number; an out-of-range number (never written
// by the module) falls back to instance 0 rather than reading past the table.
const char16_t* TitleOf(int32_t instance) {
    if (instance < 0 || static_cast<uint32_t>(instance) >= SensorTitles.count) {
        return SensorTitles.titles[0];
    }
    return SensorTitles.titles[instance];
}

// A new array of copies of every title, or null: a host walks `count`
// entries, so a list with a title missing is never handed out.
char16_t** CopyTitles() {
    auto* list = static_cast<char16_t**>(HostAlloc(SensorTitles.count, sizeof(char16_t*)));
    if (list == nullptr) return nullptr;
    for (uint32_t i = 0; i < SensorTitles.count; ++i) {
        list[i] = WideDup(SensorTitles.titles[i]);
        if (list[i] != nullptr) continue;
        for (uint32_t j = 0; j < i; ++j) HostFree(list[j]);
        HostFree(list);
        return nullptr;
    }
    return list;
}

}  // namespace

extern "C" ORVU_EXPORT int32_t orvuInstanceTitleListGet(uint32_t* count, char16_t*** titles) {
    try {
        if (count != nullptr) *count = SensorTitles.count;
        if (titles == nullptr) return 0;
        *titles = CopyTitles();
    } catch (...) {
    }
    return 0;
}

extern "C" ORVU_EXPORT char16_t* orvuQueryDLLInstance(char16_t** title) {
    try {
        char16_t* copy = WideDup(TitleOf(currentInstance));
        if (title != nullptr) *title = copy;
        return copy;
    } catch (...) {
        return nullptr;
    }
}

extern "C" ORVU_EXPORT int32_t orvuInstanceSupportsUnicode(void) { return 1; }
