// Doubles in JSON so that they read back to the same bits. A finite double
// is a JSON number (nlohmann prints the shortest text that parses back to
// the same value, -0.0 included); NaN and the infinities, which JSON has no
// numbers for, become the strings "NaN", "Infinity" and "-Infinity".
#ifndef ORVU_HOST_JSON_NUMBERS_H
#define ORVU_HOST_JSON_NUMBERS_H

#include <nlohmann/json.hpp>

nlohmann::ordered_json JsonDouble(double value);
// A JSON array of count doubles.
nlohmann::ordered_json JsonDoubles(const double* values, int count);
// Reads back what JsonDouble wrote; false for anything else.
bool DoubleFromJson(const nlohmann::ordered_json& value, double* out);

#endif
