#include "ui/ui_layout.h"

#include <algorithm>

#include "core/terminal_text.h"
#include "ui/ui_cells.h"
#include "ui/ui_registry.h"

namespace {

constexpr size_t kLabelWidth = 28;

std::string Pad(const std::string& text, size_t width, bool right) {
    size_t shown = 0;  // count code points, not bytes
    for (unsigned char c : text) shown += (c & 0xC0) != 0x80;
    if (shown >= width) return text;
    std::string fill(width - shown, ' ');
    return right ? fill + text : text + fill;
}

void LayoutTable(const UiPart& part, const std::string& indent, std::vector<std::string>* out) {
    const UiTable& t = *part.table;
    out->push_back(indent + UiPartLabel(part) + " - " + UiUtf8FromWide(t.info) + " (" +
                   std::to_string(t.rowCount) + " rows)");
    std::vector<size_t> widths;
    for (int32_t c = 0; c < t.columnCount; ++c) {
        size_t w = std::max<size_t>(UiColumnTitle(t, c).size(), 9);
        for (int32_t r = 0; r < t.rowCount; ++r) w = std::max(w, UiCellText(t, r, c).size());
        widths.push_back(w);
    }
    size_t rowWidth = std::max<size_t>(UiUtf8FromWide(t.rowTitle).size(),
                                       std::to_string(t.rowCount).size());
    std::string head = indent + "  " + Pad(UiUtf8FromWide(t.rowTitle), rowWidth, false);
    for (int32_t c = 0; c < t.columnCount; ++c) head += " | " + Pad(UiColumnTitle(t, c), widths[c], true);
    out->push_back(head);
    out->push_back(indent + "  " + std::string(head.size() - indent.size() - 2, '-'));
    for (int32_t r = 0; r < t.rowCount; ++r) {
        std::string line = indent + "  " + Pad(std::to_string(r + 1), rowWidth, true);
        for (int32_t c = 0; c < t.columnCount; ++c) {
            line += " | " + Pad(UiCellText(t, r, c), widths[c], true);
        }
        out->push_back(line);
    }
}

void LayoutChildren(const UiPart& parent, const std::string& indent,
                    std::vector<std::string>* out) {
    for (const auto& child : parent.children) {
        const UiPart& p = *child;
        switch (p.kind) {
            case TgsKind::Group:
                out->push_back("");
                out->push_back(indent + "[" + UiPartLabel(p) + "]");
                LayoutChildren(p, indent + "  ", out);
                break;
            case TgsKind::Table:
                if (p.table) LayoutTable(p, indent, out);
                else out->push_back(indent + UiPartLabel(p) + " (no table)");
                break;
            case TgsKind::Button:
                out->push_back(indent + "<" + UiPartLabel(p) + ">");
                break;
            case TgsKind::Label:
                // A label the module never fills says so, rather than look like a lost value.
                out->push_back(indent + (p.hasValue ? UiPartValue(p)
                                                    : Pad(UiPartLabel(p), kLabelWidth, false) + " (not set)"));
                break;
            default:
                out->push_back(indent + Pad(UiPartLabel(p), kLabelWidth, false) + " " +
                               UiPartValue(p));
        }
    }
}

}  // namespace

std::vector<std::string> UiLayoutFrame(const UiPart& frame) {
    std::vector<std::string> out;
    std::string title = UiUtf8FromWide(frame.text);
    out.push_back("== " + title + " ==");
    LayoutChildren(frame, "", &out);
    // Dataset text reaches the print and terminal views: controls escaped.
    for (std::string& line : out) line = TerminalSafe(line);
    return out;
}
