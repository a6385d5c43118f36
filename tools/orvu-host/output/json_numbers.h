// Doubles in JSON so that they read back to the same bits. A finite double
// is a JSON number (nlohmann prints the shortest text that parses back to
// the same value, -0.0 included); NaN and the infinities, which JSON has no
// numbers for, become the strings "NaN", "Infinity" and "-Infinity". The
// host writes them as the bridges do, with the bridges' one writer.
#ifndef ORVU_HOST_JSON_NUMBERS_H
#define ORVU_HOST_JSON_NUMBERS_H

#include "bridges/json_numbers.h"

using bridges::DoubleFromJson;
using bridges::JsonDouble;
using bridges::JsonDoubles;

#endif
