// Table parameters: key/value lists closed by an empty key. A key left out
// of a later call keeps its value. An unknown key stops the reading, since
// the type of the value after it cannot be known.
#include <cstdarg>

#include "host/host_ui.h"
#include "ui/ui_format.h"
#include "ui/ui_registry.h"

namespace {

constexpr int32_t kMaxRows = 1000000;
constexpr int32_t kMaxColumns = 64;
constexpr int kMaxPairs = 1024;

enum class ValueType { Integer, Text, Callback, Pointer };

struct KeySpec {
    const char16_t* key;
    ValueType type;
    bool perColumn;
};

const KeySpec kKeys[] = {
    {u"rowtitle", ValueType::Text, false},
    {u"rowcount", ValueType::Integer, false},
    {u"columncount", ValueType::Integer, false},
    {u"font", ValueType::Text, false},
    {u"info", ValueType::Text, false},
    {u"alwaysshowverticalscrollbar", ValueType::Integer, false},
    {u"alwaysshowhorizontalscrollbar", ValueType::Integer, false},
    {u"column", ValueType::Integer, false},
    {u"columntitle", ValueType::Text, true},
    {u"columnwidth", ValueType::Integer, true},
    {u"columntype", ValueType::Text, true},
    {u"columnformat", ValueType::Text, true},
    {u"editflag", ValueType::Integer, true},
    {u"getcellvalue", ValueType::Callback, true},
    {u"putcellvalue", ValueType::Callback, true},
    {u"cellinfo", ValueType::Pointer, true},
};

struct Value {
    int32_t integer = 0;
    std::u16string text;
    UiCellCallback callback = nullptr;
    void* pointer = nullptr;
};

const KeySpec* FindKey(const std::u16string& key) {
    for (const KeySpec& spec : kKeys) {
        if (key == spec.key) return &spec;
    }
    return nullptr;
}

std::u16string TextOf(const char16_t* text) {
    std::u16string out;
    if (text == nullptr) return out;
    while (text[out.size()] != 0 && out.size() < 4096) out.push_back(text[out.size()]);
    return out;
}

Value ReadValue(ValueType type, va_list* args) {
    Value v;
    switch (type) {
        case ValueType::Integer: v.integer = va_arg(*args, int32_t); break;
        case ValueType::Text: v.text = TextOf(va_arg(*args, const char16_t*)); break;
        case ValueType::Callback: v.callback = va_arg(*args, UiCellCallback); break;
        case ValueType::Pointer: v.pointer = va_arg(*args, void*); break;
    }
    return v;
}

bool Refuse(std::u16string* reason, const std::u16string& why) {
    *reason = why;
    return false;
}

// False with a reason when the value is out of bounds.
bool ApplyTableKey(UiTable* table, const std::u16string& key, const Value& value, int32_t* column,
                   std::u16string* reason) {
    if (key == u"rowtitle") table->rowTitle = value.text;
    else if (key == u"font") table->font = value.text;
    else if (key == u"info") table->info = value.text;
    else if (key == u"alwaysshowverticalscrollbar") table->verticalScrollbar = value.integer;
    else if (key == u"alwaysshowhorizontalscrollbar") table->horizontalScrollbar = value.integer;
    else if (key == u"rowcount") {
        if (value.integer < 0 || value.integer > kMaxRows) return Refuse(reason, u"rowcount out of range");
        table->rowCount = value.integer;
    } else if (key == u"columncount") {
        if (value.integer < 0 || value.integer > kMaxColumns) {
            return Refuse(reason, u"columncount out of range");
        }
        table->columnCount = value.integer;
    } else if (key == u"column") {
        if (value.integer < 0 || value.integer >= kMaxColumns) return Refuse(reason, u"column out of range");
        *column = value.integer;
        if (static_cast<int32_t>(table->columns.size()) <= value.integer) table->columns.resize(value.integer + 1);
    }
    return true;
}

bool ApplyColumnKey(UiColumn* column, const std::u16string& key, const Value& value,
                    std::u16string* reason) {
    if (key == u"columntitle") column->title = value.text;
    else if (key == u"columnwidth") column->width = value.integer;
    else if (key == u"columntype") column->type = value.text;
    else if (key == u"editflag") column->editFlag = value.integer;
    else if (key == u"getcellvalue") column->getCell = value.callback;
    else if (key == u"putcellvalue") column->putCell = value.callback;
    else if (key == u"cellinfo") column->cellInfo = value.pointer;
    else if (key == u"columnformat") {
        UiCellFormat parsed;
        if (!UiParseCellFormat(value.text, &parsed)) {
            return Refuse(reason, u"unsupported column format '" + value.text + u"'");
        }
        column->format = value.text;
    }
    return true;
}

void ReadPairs(UiPart* part, HostError** error, va_list* args) {
    UiTable* table = part->table.get();
    int32_t column = -1;
    for (int pair = 0; pair < kMaxPairs; ++pair) {
        std::u16string key = TextOf(va_arg(*args, const char16_t*));
        if (key.empty()) return;
        const KeySpec* spec = FindKey(key);
        if (spec == nullptr) {
            UiReport(error, u"UiSetParameters", 3, u"unknown parameter '" + key + u"'");
            return;
        }
        Value value = ReadValue(spec->type, args);
        std::u16string reason;
        bool ok;
        if (!spec->perColumn) {
            ok = ApplyTableKey(table, key, value, &column, &reason);
        } else if (column < 0) {
            ok = false;
            reason = u"'" + key + u"' before any 'column'";
        } else {
            ok = ApplyColumnKey(&table->columns[column], key, value, &reason);
        }
        if (!ok) {
            UiReport(error, u"UiSetParameters", 4, reason);
            return;
        }
    }
    UiReport(error, u"UiSetParameters", 5, u"parameter list without its closing empty key");
}

}  // namespace

extern "C" void UiSetParameters(UiPart* part, HostError** error, ...) {
    try {
        if (!UiRegistryIsLive(part)) {
            UiReport(error, u"UiSetParameters", 1, u"not a live part");
            return;
        }
        if (!part->table) {
            UiReport(error, u"UiSetParameters", 2, u"part '" + part->name + u"' is not a table");
            return;
        }
        va_list args;
        va_start(args, error);
        ReadPairs(part, error, &args);
        va_end(args);
    } catch (...) {
        UiReport(error, u"UiSetParameters", 6, u"out of memory");
    }
}
