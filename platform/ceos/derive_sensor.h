// The sensor record of a dataset without one in our layout, from a table of
// the instruments' published constants (docs/file-formats.md cites each).
#ifndef ORVU_PLATFORM_CEOS_DERIVE_SENSOR_H
#define ORVU_PLATFORM_CEOS_DERIVE_SENSOR_H

#include <string>

#include "ceos/ceos_dataset.h"

namespace ceos {

enum class Instrument { Unknown, PrismNadir, PrismForward, PrismBackward, Avnir2 };

// From the scene ID's prefix (ALPSMN, ALPSMF, ALPSMB, ALAV2A).
Instrument InstrumentOf(const std::string& sceneId);
const char* InstrumentName(Instrument instrument);
// Polynomial slots the instrument's map projection record fills.
uint32_t PolynomialSlots(Instrument instrument);

// The camera of the instrument: alignment, focal length, pitch, principal
// point at the centre of the scene line, row offset 0. ok false when unknown.
SensorData SensorConstants(Instrument instrument, int32_t numColumns);

}  // namespace ceos

#endif
