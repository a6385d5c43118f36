// How the toolkit shows numbers: number parts in the shortest text that
// reads back to the same double; table cells by their column format.
#ifndef ORVU_PLATFORM_UI_FORMAT_H
#define ORVU_PLATFORM_UI_FORMAT_H

#include <string>

#include "host/platform_api.h"

struct UiCellFormat {
    bool grouping = false;  // thousands separators
    int decimals = 0;
};

// Accepts the "#,##0.0000" family: '#' and ',' then at least one '0', then
// optionally '.' and up to 20 '0's. False for anything else.
ORVU_PLATFORM_API bool UiParseCellFormat(const std::u16string& format, UiCellFormat* parsed);
// Fixed decimals, rounded half to even by the C library, with ',' every
// three integer digits when grouping. "nan", "inf", "-inf" for non-finite.
ORVU_PLATFORM_API std::string UiFormatCell(double value, const UiCellFormat& format);
// Shortest %.{1..17}g text that reads back to the same bits.
ORVU_PLATFORM_API std::string UiFormatNumber(double value);

#endif
