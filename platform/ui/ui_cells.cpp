#include "ui/ui_cells.h"

#include "ui/ui_format.h"
#include "ui/ui_registry.h"

int32_t UiReadCell(const UiTable& table, int32_t row, int32_t column, double* value) {
    if (row < 0 || row >= table.rowCount || column < 0 || column >= table.columnCount) return -1;
    if (column >= static_cast<int32_t>(table.columns.size())) return -1;
    const UiColumn& c = table.columns[column];
    if (c.getCell == nullptr) return -1;
    return c.getCell(c.cellInfo, row, static_cast<uint32_t>(column), value);
}

std::string UiCellText(const UiTable& table, int32_t row, int32_t column) {
    double value = 0.0;
    if (UiReadCell(table, row, column, &value) != 1) return "";
    UiCellFormat format;
    if (!UiParseCellFormat(table.columns[column].format, &format)) return UiFormatNumber(value);
    return UiFormatCell(value, format);
}

std::string UiColumnTitle(const UiTable& table, int32_t column) {
    if (column >= static_cast<int32_t>(table.columns.size())) return "";
    return UiUtf8FromWide(table.columns[column].title);
}

std::string UiPartValue(const UiPart& part) {
    if (!part.hasValue) return "";
    if (part.kind == TgsKind::Number) return UiFormatNumber(part.number);
    return UiUtf8FromWide(part.text);
}

std::string UiPartLabel(const UiPart& part) {
    return UiUtf8FromWide(part.label.empty() ? part.name : part.label);
}

bool UiFireCommand(UiPart* frame, const std::u16string& command, bool closing) {
    if (!UiRegistryIsLive(frame) || frame->kind != TgsKind::Frame) return false;
    UiCommandHandler handler = nullptr;
    for (const UiBoundCommand& bound : frame->script->commands) {
        if (bound.name == command) handler = bound.handler;
    }
    const uint64_t id = frame->frameId;
    void* context = frame->context;
    if (closing) frame->context = nullptr;
    HostError* error = nullptr;
    if (handler != nullptr) {
        try {
            handler(nullptr, context, nullptr, nullptr, &error);
        } catch (...) {
        }
    }
    if (error != nullptr) ErrorDispose(&error);
    // The handler may have removed the frame: find it again by id and never
    // use the old pointer.
    UiPart* still = UiRegistryFrameById(id);
    if (closing && still != nullptr) UiRegistryDiscardFrame(still);
    return handler != nullptr;
}
