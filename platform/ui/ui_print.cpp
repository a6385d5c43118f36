// The view without a terminal: each shown frame once, then closed.
#include <vector>

#include "ui/ui_cells.h"
#include "ui/ui_host.h"
#include "ui/ui_layout.h"
#include "ui/ui_registry.h"

std::string UiHostFrameText(UiPart* frame) {
    if (!UiRegistryIsLive(frame) || frame->kind != TgsKind::Frame) return "";
    std::string text;
    for (const std::string& line : UiLayoutFrame(*frame)) text += line + "\n";
    return text;
}

void UiHostPrint(std::FILE* out) {
    // Closing a frame changes the shown list: work from a snapshot of ids.
    std::vector<uint64_t> ids;
    for (UiPart* frame : UiRegistryShownFrames()) ids.push_back(frame->frameId);
    for (uint64_t id : ids) {
        UiPart* frame = UiRegistryFrameById(id);
        if (frame == nullptr) continue;
        std::string text = UiHostFrameText(frame);
        std::fwrite(text.data(), 1, text.size(), out);
        std::fflush(out);
        UiHostFireClose(frame);
    }
}
