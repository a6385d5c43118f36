// One self-contained page (inline style, no scripts, no network) holding
// every shown frame with all its values and all table rows.
#include <cstdio>
#include <string>
#include <utility>

#include "core/terminal_text.h"
#include "ui/ui_cells.h"
#include "ui/ui_host.h"
#include "ui/ui_registry.h"

namespace {

// Where the page goes: a string, or a file written a block at a time so
// that a table of a million rows is never held whole.
class HtmlOut {
public:
    explicit HtmlOut(std::FILE* file) : file_(file) {}
    ~HtmlOut() { Flush(); }
    HtmlOut(const HtmlOut&) = delete;
    HtmlOut& operator=(const HtmlOut&) = delete;
    HtmlOut& operator+=(const std::string& text) {
        text_ += text;
        if (file_ != nullptr && text_.size() >= kBlock) Flush();
        return *this;
    }
    void Flush() {
        if (file_ == nullptr || text_.empty()) return;
        ok_ = std::fwrite(text_.data(), 1, text_.size(), file_) == text_.size() && ok_;
        text_.clear();
    }
    bool ok() const { return ok_; }
    std::string& text() { return text_; }

private:
    static constexpr size_t kBlock = size_t{64} * 1024;
    std::FILE* file_;
    std::string text_;
    bool ok_ = true;
};

const char kStyle[] =
    "body{font-family:sans-serif;margin:1em;background:#f4f4f4;color:#111}"
    "section.frame{background:#fff;border:1px solid #999;padding:0.5em 1em;margin-bottom:1em}"
    "h1{font-size:1.2em;background:#2a4d7a;color:#fff;padding:0.3em;margin:0 -0.5em 0.5em}"
    "fieldset{margin:0.5em 0;border:1px solid #bbb}legend{font-weight:bold}"
    "table.values td,table.values th{text-align:left;padding:1px 0.6em 1px 0}"
    "table.values th{font-weight:normal;color:#444}"
    "td.unset{color:#888;font-style:italic}"
    "div.cells{max-height:24em;overflow:scroll;border:1px solid #bbb}"
    "table.cells{border-collapse:collapse;font-family:monospace}"
    "table.cells td,table.cells th{border:1px solid #ddd;padding:1px 0.4em;text-align:right}"
    "table.cells thead th{position:sticky;top:0;background:#e8e8e8}"
    "button{margin-top:0.5em}";

// Controls in a dataset's text are shown in their visible form (they are
// not valid in HTML, and a page sent to a terminal must not drive it).
std::string Escape(const std::string& raw) {
    const std::string text = TerminalSafe(raw);
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

std::string PathOf(const UiPart& part) {
    std::string path = UiUtf8FromWide(part.name);
    for (const UiPart* p = part.parent; p != nullptr; p = p->parent) {
        std::string outer = UiUtf8FromWide(p->name);
        outer += ':';
        outer += path;
        path = std::move(outer);
    }
    return path;
}

void Table(const UiPart& part, HtmlOut* out) {
    const UiTable& t = *part.table;
    *out += "<p>" + Escape(UiPartLabel(part)) + " &mdash; " + Escape(UiUtf8FromWide(t.info)) +
            "</p><div class=\"cells\"><table class=\"cells\" data-path=\"" +
            Escape(PathOf(part)) + "\"><thead><tr><th>" + Escape(UiUtf8FromWide(t.rowTitle)) +
            "</th>";
    for (int32_t c = 0; c < t.columnCount; ++c) *out += "<th>" + Escape(UiColumnTitle(t, c)) + "</th>";
    *out += "</tr></thead><tbody>";
    for (int32_t r = 0; r < t.rowCount; ++r) {
        *out += "<tr><th>" + std::to_string(r + 1) + "</th>";
        for (int32_t c = 0; c < t.columnCount; ++c) *out += "<td>" + Escape(UiCellText(t, r, c)) + "</td>";
        *out += "</tr>";
    }
    *out += "</tbody></table></div>";
}

void Children(const UiPart& parent, HtmlOut* out) {
    bool open = false;  // inside a run of labelled values
    for (const auto& child : parent.children) {
        const UiPart& p = *child;
        bool value = p.kind == TgsKind::Text || p.kind == TgsKind::Number || p.kind == TgsKind::Label;
        if (value && !open) *out += "<table class=\"values\">";
        if (!value && open) *out += "</table>";
        open = value;
        if (value) {
            // A label the module never fills says so, rather than look like a lost value.
            const bool unset = p.kind == TgsKind::Label && !p.hasValue;
            *out += "<tr><th>" + Escape(UiPartLabel(p)) + "</th><td data-path=\"" + Escape(PathOf(p)) +
                    (unset ? "\" class=\"unset\">not set" : "\">" + Escape(UiPartValue(p))) + "</td></tr>";
        } else if (p.kind == TgsKind::Group) {
            *out += "<fieldset><legend>" + Escape(UiPartLabel(p)) + "</legend>";
            Children(p, out);
            *out += "</fieldset>";
        } else if (p.kind == TgsKind::Table && p.table) {
            Table(p, out);
        } else if (p.kind == TgsKind::Button) {
            *out += "<button type=\"button\" disabled>" + Escape(UiPartLabel(p)) + "</button>";
        }
    }
    if (open) *out += "</table>";
}

void Frames(HtmlOut* out) {
    for (const UiPart* frame : UiRegistryShownFrames()) {
        *out += "<section class=\"frame\" data-path=\"" + Escape(PathOf(*frame)) + "\"><h1>" +
                Escape(UiUtf8FromWide(frame->text)) + "</h1>";
        Children(*frame, out);
        *out += "</section>\n";
    }
}

}  // namespace

void Page(HtmlOut* out) {
    *out += "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>";
    const auto& shown = UiRegistryShownFrames();
    *out += shown.empty() ? "" : Escape(UiUtf8FromWide(shown.front()->text));
    *out += "</title><style>" + std::string(kStyle) + "</style></head><body>\n";
    Frames(out);
    *out += "</body></html>\n";
}

std::string UiHostHtmlPage() {
    HtmlOut out(nullptr);
    Page(&out);
    return std::move(out.text());
}

bool UiHostWriteHtmlPage(std::FILE* file) {
    HtmlOut out(file);
    Page(&out);
    out.Flush();
    return out.ok();
}

std::string UiHostHtmlStyle() { return kStyle; }

bool UiHostWriteHtmlFrames(std::FILE* file) {
    HtmlOut out(file);
    Frames(&out);
    out.Flush();
    return out.ok();
}

bool UiHostWriteHtml(const std::string& path, std::string* reason) {
    std::string page = UiHostHtmlPage();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        *reason = "cannot create " + path;
        return false;
    }
    bool ok = std::fwrite(page.data(), 1, page.size(), file) == page.size();
    ok = std::fclose(file) == 0 && ok;
    if (!ok) *reason = "cannot write " + path;
    return ok;
}
