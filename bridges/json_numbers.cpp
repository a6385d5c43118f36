/*
 * Carries doubles through JSON, which has no number for NaN or the infinities, by writing those as
 * strings and reading them back.
 */
#include "bridges/json_numbers.h"

#include <cmath>
#include <limits>

namespace bridges {

nlohmann::ordered_json JsonDouble(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return value;
}

nlohmann::ordered_json JsonDoubles(const double* values, int count) {
    // Started as an array, so a count of zero gives [] and not null.
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (int i = 0; i < count; ++i) array.push_back(JsonDouble(values[i]));
    return array;
}

// Integers are accepted as well as fractions; on false, out is not written.
bool DoubleFromJson(const nlohmann::ordered_json& value, double* out) {
    if (value.is_number()) {
        *out = value.get<double>();
        return true;
    }
    if (!value.is_string()) return false;
    // get_ref throws on another type, so the string test has to come first.
    const std::string& text = value.get_ref<const std::string&>();
    if (text == "NaN") {
        *out = std::numeric_limits<double>::quiet_NaN();
    } else if (text == "Infinity") {
        *out = std::numeric_limits<double>::infinity();
    } else if (text == "-Infinity") {
        *out = -std::numeric_limits<double>::infinity();
    } else {
        return false;
    }
    return true;
}

}  // namespace bridges
