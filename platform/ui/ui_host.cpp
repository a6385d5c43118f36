// Host-side control and inspection of the toolkit.
#include "ui/ui_host.h"

#include "ui/ui_build.h"
#include "ui/ui_cells.h"
#include "ui/ui_registry.h"

namespace {

UiHostMode g_mode = UiHostMode::None;

const UiTable* TableOf(const UiPart* part) {
    if (!UiRegistryIsLive(part) || !part->table) return nullptr;
    return part->table.get();
}

}  // namespace

void UiHostStart(UiHostMode mode) {
    g_mode = mode;
    UiRegistrySetRoot(mode != UiHostMode::None);
}

UiHostMode UiHostCurrentMode() { return g_mode; }

void UiHostReset() { UiRegistryClear(); }

bool UiHostFireClose(UiPart* frame) {
    if (!UiRegistryIsLive(frame) || frame->kind != TgsKind::Frame) return false;
    std::u16string command = frame->command;
    UiFireCommand(frame, command, true);
    return true;
}

bool UiHostPressButton(UiPart* button) {
    if (!UiRegistryIsLive(button) || button->kind != TgsKind::Button) return false;
    UiPart* frame = button;
    while (frame->parent != nullptr) frame = frame->parent;
    std::u16string command = button->command;
    return UiFireCommand(frame, command, command == frame->command);
}

int UiHostShownFrameCount() { return static_cast<int>(UiRegistryShownFrames().size()); }

UiPart* UiHostShownFrame(int index) {
    const auto& shown = UiRegistryShownFrames();
    if (index < 0 || index >= static_cast<int>(shown.size())) return nullptr;
    return shown[index];
}

int UiHostLiveFrameCount() { return UiRegistryLiveFrameCount(); }

bool UiHostIsLive(const UiPart* part) { return UiRegistryIsLive(part); }

UiPart* UiHostFindInFrame(UiPart* frame, const std::string& path) {
    if (!UiRegistryIsLive(frame)) return nullptr;
    return UiLookupBelow(frame, UiWideFromUtf8(path));
}

std::string UiHostFrameTitle(const UiPart* frame) {
    if (!UiRegistryIsLive(frame)) return "";
    return UiUtf8FromWide(frame->text);
}

void* UiHostFrameContext(const UiPart* frame) {
    return UiRegistryIsLive(frame) ? frame->context : nullptr;
}

std::string UiHostValueText(const UiPart* part) {
    return UiRegistryIsLive(part) ? UiPartValue(*part) : "";
}

bool UiHostNumber(const UiPart* part, double* value) {
    if (!UiRegistryIsLive(part) || part->kind != TgsKind::Number || !part->hasValue) return false;
    *value = part->number;
    return true;
}

int32_t UiHostRowCount(const UiPart* table) {
    const UiTable* t = TableOf(table);
    return t ? t->rowCount : -1;
}

int32_t UiHostColumnCount(const UiPart* table) {
    const UiTable* t = TableOf(table);
    return t ? t->columnCount : -1;
}

int32_t UiHostReadCell(const UiPart* table, int32_t row, int32_t column, double* value) {
    const UiTable* t = TableOf(table);
    return t ? UiReadCell(*t, row, column, value) : -1;
}

std::string UiHostCellText(const UiPart* table, int32_t row, int32_t column) {
    const UiTable* t = TableOf(table);
    return t ? UiCellText(*t, row, column) : "";
}

bool UiHostTableParameters(const UiPart* table, UiHostTableParams* out) {
    const UiTable* t = TableOf(table);
    if (!t) return false;
    out->rowTitle = UiUtf8FromWide(t->rowTitle);
    out->font = UiUtf8FromWide(t->font);
    out->info = UiUtf8FromWide(t->info);
    out->rowCount = t->rowCount;
    out->columnCount = t->columnCount;
    out->verticalScrollbar = t->verticalScrollbar;
    out->horizontalScrollbar = t->horizontalScrollbar;
    return true;
}

bool UiHostColumnParameters(const UiPart* table, int32_t column, UiHostColumnParams* out) {
    const UiTable* t = TableOf(table);
    if (!t || column < 0 || column >= static_cast<int32_t>(t->columns.size())) return false;
    const UiColumn& c = t->columns[column];
    out->title = UiUtf8FromWide(c.title);
    out->type = UiUtf8FromWide(c.type);
    out->format = UiUtf8FromWide(c.format);
    out->width = c.width;
    out->editFlag = c.editFlag;
    out->getCell = c.getCell;
    out->putCell = c.putCell;
    out->cellInfo = c.cellInfo;
    return true;
}
