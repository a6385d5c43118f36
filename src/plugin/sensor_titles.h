// The module's two sensor instances and the current one.
#ifndef ORVU_PLUGIN_SENSOR_TITLES_H
#define ORVU_PLUGIN_SENSOR_TITLES_H

#include <cstdint>

struct SensorTitleTable {
    uint32_t count;
    const char16_t* titles[2];
};

// Index 0 "ALOS AVNIR", index 1 "ALOS PRISM"; an index is an instance number.
extern const SensorTitleTable SensorTitles;
// 0 at load; written only by a successful metadata extraction.
extern int32_t currentInstance;

#endif
