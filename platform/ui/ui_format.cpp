#include "ui/ui_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool UiParseCellFormat(const std::u16string& format, UiCellFormat* parsed) {
    UiCellFormat out;
    size_t i = 0;
    int zeros = 0;
    while (i < format.size() && (format[i] == u'#' || format[i] == u',')) {
        out.grouping = out.grouping || format[i] == u',';
        ++i;
    }
    while (i < format.size() && format[i] == u'0') ++zeros, ++i;
    if (zeros == 0) return false;
    if (i < format.size() && format[i] == u'.') {
        ++i;
        while (i < format.size() && format[i] == u'0' && out.decimals < 21) ++out.decimals, ++i;
    }
    if (i != format.size() || out.decimals > 20) return false;
    *parsed = out;
    return true;
}

std::string UiFormatCell(double value, const UiCellFormat& format) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // Large enough for 309 integer digits, 20 decimals and the separators.
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.*f", format.decimals, value);
    const char* p = digits;
    std::string out;
    if (*p == '-') out.push_back(*p++);
    const char* point = std::strchr(p, '.');
    size_t integerDigits = point ? static_cast<size_t>(point - p) : std::strlen(p);
    for (size_t k = 0; k < integerDigits; ++k) {
        if (format.grouping && k > 0 && (integerDigits - k) % 3 == 0) out.push_back(',');
        out.push_back(p[k]);
    }
    if (point) out += point;
    return out;
}

std::string UiFormatNumber(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char text[64];
    int precision = 1;
    for (; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    double magnitude = std::fabs(value);
    if (std::strchr(text, 'e') != nullptr && magnitude >= 1e-5 && magnitude < 1e16) {
        // Same digits without an exponent: 60, not 6e+01.
        int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
        int decimals = precision - 1 - exponent;
        std::snprintf(text, sizeof text, "%.*f", decimals < 0 ? 0 : decimals, value);
    }
    return text;
}
