// Reading and showing table cells and part values, shared by the renderers
// and the inspection calls.
#ifndef ORVU_PLATFORM_UI_CELLS_H
#define ORVU_PLATFORM_UI_CELLS_H

#include <string>

#include "ui/ui_model.h"

// -1 without a getter; else the getter's answer for a row below rowcount.
int32_t UiReadCell(const UiTable& table, int32_t row, int32_t column, double* value);
std::string UiCellText(const UiTable& table, int32_t row, int32_t column);
std::string UiColumnTitle(const UiTable& table, int32_t column);
std::string UiPartValue(const UiPart& part);
std::string UiPartLabel(const UiPart& part);
// Fires a command bound in the frame's script with the frame's context.
// A closing command makes the toolkit forget the context first and discard
// the frame afterwards if the handler left it.
bool UiFireCommand(UiPart* frame, const std::u16string& command, bool closing);

#endif
