#include "bridges/json_numbers.h"

#include <cmath>

namespace bridges {

nlohmann::ordered_json JsonDouble(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return value;
}

nlohmann::ordered_json JsonDoubles(const double* values, int count) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (int i = 0; i < count; ++i) array.push_back(JsonDouble(values[i]));
    return array;
}

}  // namespace bridges
