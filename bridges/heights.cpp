/*
 * Turns the text of a height option into a range, writing the range only after both numbers have
 * passed, so a refused text leaves the caller's values as they were.
 */
#include "bridges/heights.h"

#include <cmath>
#include <cstdlib>

bool ParseHeightRange(const std::string& text, HeightRange* range, std::string* reason) {
    if (text.empty()) return true;
    const char* p = text.c_str();
    char* end = nullptr;
    const double low = std::strtod(p, &end);
    if (end == p || *end != ',') {
        *reason = "--heights wants LOW,HIGH in metres: " + text;
        return false;
    }
    p = end + 1;
    const double high = std::strtod(p, &end);
    // strtod also reads "inf" and "nan", hence the finite test; "0,100m" fails because text is
    // left over.
    if (end == p || *end != '\0' || !std::isfinite(low) || !std::isfinite(high)) {
        *reason = "--heights wants LOW,HIGH in metres: " + text;
        return false;
    }
    if (!(low < high) || std::fabs(low) > kBridgeHeightLimit || std::fabs(high) > kBridgeHeightLimit) {
        *reason = "--heights wants LOW < HIGH, both within +-20000 m: " + text;
        return false;
    }
    range->low = low;
    range->high = high;
    return true;
}
