// The toolkit's live state: scripts, their frames and parts, tables.
// Parts are owned by their parent; frames by their script; scripts by the
// registry. Handles given out are checked against the live set before use.
#ifndef ORVU_PLATFORM_UI_MODEL_H
#define ORVU_PLATFORM_UI_MODEL_H

#include <memory>
#include <string>
#include <vector>

#include "host/host_ui.h"
#include "ui/tgs_parser.h"

struct UiColumn {
    std::u16string title;
    std::u16string type;
    std::u16string format;
    int32_t width = 0;
    int32_t editFlag = 0;
    UiCellCallback getCell = nullptr;
    UiCellCallback putCell = nullptr;
    void* cellInfo = nullptr;
};

struct UiTable {
    std::u16string rowTitle;
    std::u16string font;
    std::u16string info;
    int32_t rowCount = 0;
    int32_t columnCount = 0;
    int32_t verticalScrollbar = 0;
    int32_t horizontalScrollbar = 0;
    std::vector<UiColumn> columns;  // grown on demand up to the column bound
};

struct UiPart {
    TgsKind kind = TgsKind::Text;
    std::u16string name;
    std::u16string label;
    std::u16string command;  // button command, or the frame's close command
    std::u16string text;     // a text part's value, or a frame's title
    double number = 0.0;
    bool hasValue = false;
    UiPart* parent = nullptr;
    UiScript* script = nullptr;
    std::vector<std::unique_ptr<UiPart>> children;
    std::unique_ptr<UiTable> table;  // after UiInstallCellArray
    void* context = nullptr;         // frames only
    bool shown = false;              // frames only
    uint64_t frameId = 0;            // frames only: unique in the process
};

struct UiBoundCommand {
    std::u16string name;
    UiCommandHandler handler;
};

struct UiScript {
    std::u16string fileName;
    std::vector<std::unique_ptr<UiPart>> frames;
    std::vector<UiBoundCommand> commands;
};

#endif
