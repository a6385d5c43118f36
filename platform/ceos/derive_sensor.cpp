#include "ceos/derive_sensor.h"

#include <cmath>

#include "orbit/portable_trig.h"

namespace ceos {

namespace {

struct Constants {
    Instrument instrument;
    uint32_t slots;  // polynomial blocks in the leader
    const char* prefix;
    const char* name;
    double focalLength;  // m
    double pitch;        // m, detector pitch across the line
    double tiltDegrees;  // along-track view angle, positive ahead
};

// Focal lengths, pitches and view angles as the operator publishes them.
constexpr Constants kTable[] = {
    {Instrument::PrismNadir, led::kPolynomialBlocksPrism, "ALPSMN", "PRISM nadir", 1.939, 7.0e-6, 0.0},
    {Instrument::PrismForward, led::kPolynomialBlocksPrism, "ALPSMF", "PRISM forward", 1.939, 7.0e-6, 23.8},
    {Instrument::PrismBackward, led::kPolynomialBlocksPrism, "ALPSMB", "PRISM backward", 1.939, 7.0e-6, -23.8},
    {Instrument::Avnir2, led::kPolynomialBlocksAvnir, "ALAV2A", "AVNIR-2", 0.800, 11.5e-6, 0.0},
};

const Constants* Find(Instrument instrument) {
    for (const Constants& c : kTable)
        if (c.instrument == instrument) return &c;
    return nullptr;
}

}  // namespace

Instrument InstrumentOf(const std::string& sceneId) {
    for (const Constants& c : kTable)
        if (sceneId.compare(0, 6, c.prefix) == 0) return c.instrument;
    return Instrument::Unknown;
}

const char* InstrumentName(Instrument instrument) {
    const Constants* c = Find(instrument);
    return c == nullptr ? "unknown instrument" : c->name;
}

uint32_t PolynomialSlots(Instrument instrument) {
    const Constants* c = Find(instrument);
    return c == nullptr ? 0 : c->slots;
}

SensorData SensorConstants(Instrument instrument, int32_t numColumns) {
    SensorData d;
    const Constants* c = Find(instrument);
    if (c == nullptr || numColumns < 1) return d;
    // Camera x along the line to body +y, the boresight to body +z, then the
    // view's tilt about body y: S = Ry(tilt) · (0, −1, 0; 1, 0, 0; 0, 0, 1).
    const double t = c->tiltDegrees * 3.14159265358979323846 / 180.0;
    double st = 0.0, ct = 0.0;
    PortableSinCos(t, &st, &ct);
    const double s[9] = {0.0, -ct, st, 1.0, 0.0, 0.0, 0.0, st, ct};
    for (int k = 0; k < 9; ++k) d.matrix[k] = s[k];
    d.focalLength = c->focalLength;
    d.pixelSize = c->pitch;
    d.columnOffset = (numColumns - 1) / 2.0;
    d.rowOffset = 0.0;
    d.ok = true;
    return d;
}

}  // namespace ceos
