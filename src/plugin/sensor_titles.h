// The module's two sensor instances and the current one.
#ifndef ORVU_PLUGIN_SENSOR_TITLES_H
#define ORVU_PLUGIN_SENSOR_TITLES_H

#include <atomic>
#include <cstdint>

struct SensorTitleTable {
    uint32_t count;
    const char16_t* titles[2];
};

// Index 0 "ALOS AVNIR", index 1 "ALOS PRISM"; an index is an instance number.
extern const SensorTitleTable SensorTitles;
// 0 at load; written only by a successful metadata extraction. Atomic
// because a host may extract from several threads at once: the value is
// then the instance of whichever extraction finished last, never torn.
extern std::atomic<int32_t> currentInstance;

#endif
