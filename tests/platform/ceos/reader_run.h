// Runs a CeosReader over a volume path the way extraction does, into
// records made as the module makes them, and releases them afterwards.
#ifndef ORVU_TESTS_CEOS_READER_RUN_H
#define ORVU_TESTS_CEOS_READER_RUN_H

#include <cstdint>
#include <cstring>
#include <string>

#include "support/bits.h"

#include "orvu/records.h"

namespace ceostest {

struct ReaderRun {
    explicit ReaderRun(const std::string& volumePath);
    ~ReaderRun();
    ReaderRun(const ReaderRun&) = delete;
    ReaderRun& operator=(const ReaderRun&) = delete;

    SceneRecord* scene;
    EphemerisRecord* ephemeris;
    AttitudeRecord* attitude;
    SensorRecord* sensor;
    std::string problem;   // the first; empty when the reader kept none
    std::string problems;  // every one, one a line
    std::string refusals;  // those that refuse the model
    int32_t imageFileCount = 0;
    int32_t minCcd = 0;
};

// Records as the module creates them, and their release.
SceneRecord* NewScene();
EphemerisRecord* NewEphemeris();
AttitudeRecord* NewAttitude();
SensorRecord* NewSensor();
void FreeEphemeris(EphemerisRecord* e);
void FreeAttitude(AttitudeRecord* a);

std::u16string Wide(const std::string& s);
std::string Narrow(const char16_t* s);

using ::Bits;

}  // namespace ceostest

#endif
