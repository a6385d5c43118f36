// Doubles in JSON so that they read back to the same bits: a finite double
// is a JSON number (nlohmann prints the shortest text that parses back to
// the same value); NaN and the infinities become "NaN", "Infinity" and
// "-Infinity", as the host's own JSON has them.
#ifndef ORVU_BRIDGES_JSON_NUMBERS_H
#define ORVU_BRIDGES_JSON_NUMBERS_H

#include <nlohmann/json.hpp>

namespace bridges {

nlohmann::ordered_json JsonDouble(double value);
nlohmann::ordered_json JsonDoubles(const double* values, int count);
// Reads back what JsonDouble wrote; false for anything else.
bool DoubleFromJson(const nlohmann::ordered_json& value, double* out);

}  // namespace bridges

#endif
