// Small hand-built metadata records for the model tests. Times are given
// as milliseconds on one civil time line so node grids can cross minutes,
// hours and midnight without rounding drift.
#ifndef ORVU_TESTS_MODEL_METADATA_FIXTURE_H
#define ORVU_TESTS_MODEL_METADATA_FIXTURE_H

#include <cstdint>
#include <functional>

#include "orvu/records.h"

// Milliseconds since 1970-01-01 00:00:00 of a calendar time.
int64_t Millis(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
               int32_t milliseconds);
UtcDateTime TimeAt(int64_t millis);
UtcDateTime* NewTime(int64_t millis);

// Fills node i (its time already set) of an ephemeris.
using EphemerisFill = std::function<void(int32_t i, EphemerisNode& node,
                                         EphemerisMatrixNode& matrix)>;

// Smooth, distinct values for every column: position, velocity, matrices.
void SmoothEphemeris(int32_t i, EphemerisNode& node, EphemerisMatrixNode& matrix);

class MetadataFixture {
public:
    MetadataFixture();
    ~MetadataFixture();
    MetadataFixture(const MetadataFixture&) = delete;
    MetadataFixture& operator=(const MetadataFixture&) = delete;

    void SetSweepStart(int64_t millis);
    // count nodes from first on, stepMillis apart; the list holds listCount
    // entries (count when 0), the matrix list matrixCount (listCount when 0).
    void SetEphemeris(int32_t count, int64_t first, int64_t stepMillis,
                      const EphemerisFill& fill = SmoothEphemeris, int32_t listCount = 0,
                      int32_t matrixCount = 0);
    void SetAttitude(int32_t count, int64_t first, int64_t stepMillis, int32_t listCount = 0);

    SensorMetaData* metadata;
    EphemerisNode* ephemerisNodes() const;
    AttitudeNode* attitudeNodes() const;

private:
    void ReleaseEphemeris();
    void ReleaseAttitude();
};

// 2006-07-15 at h:m plus ms milliseconds.
int64_t At(int32_t h, int32_t m, int32_t ms);

// The worked scene of the model tests: sweep start 10:20:30.75, 200
// attitude nodes every 0.1 s from 10:20:29.9, 11 ephemeris nodes every
// minute on the minute from 10:15.
void SetWorkedScene(MetadataFixture& f);
// A scene whose whole 120-sample track falls inside the imaging window
// (12 s of lines), for the benchmarks.
void SetFullTrackScene(MetadataFixture& f);

#endif
