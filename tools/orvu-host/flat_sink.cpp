// The flat sink: "a.b[2].c: value", one line per leaf; an empty object or
// array prints nothing. The path of the innermost open container is kept
// as one text that each level lengthens and cuts back, so a leaf costs no
// allocation.
#include <charconv>
#include <cmath>
#include <vector>

#include "core/terminal_text.h"
#include "output_buffer.h"
#include "tree_sink.h"
#include "units.h"

using json = nlohmann::ordered_json;

namespace {

// Printable ASCII, which TerminalSafe keeps as it is.
bool Printable(std::string_view text) {
    for (const char c : text) {
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

class FlatSink : public TreeSink {
public:
    explicit FlatSink(std::ostream& out) : out_(out) {}
    void Key(std::string_view name) override {
        if (Printable(name)) {
            key_.assign(name.data(), name.size());
        } else {
            key_ = TerminalSafe(std::string(name));
        }
    }
    void BeginObject() override { Push(false); }
    void EndObject() override { Pop(); }
    void BeginArray() override { Push(true); }
    void EndArray() override { Pop(); }
    void Leaf(const json& value) override {
        if (value.is_string()) return Text(value.get_ref<const std::string&>());
        if (value.is_number_float()) return RealLine(value.get<double>());
        Line(value.dump(), value.is_number());
    }
    void Integer(int64_t value) override {
        char text[24];
        Line(std::string_view(text, std::to_chars(text, text + sizeof text, value).ptr - text), true);
    }
    void Real(double value) override {
        if (std::isnan(value)) return Text("NaN");
        if (std::isinf(value)) return Text(value > 0 ? "Infinity" : "-Infinity");
        RealLine(value);
    }
    void Text(std::string_view text) override {
        if (Printable(text)) return Line(text, false);
        Line(TerminalSafe(std::string(text)), false);
    }
    void Null() override { Line("null", false); }
    void Finish() override { out_.Flush(); }

private:
    struct Level {
        size_t parentLength;  // the path's length before this level's part
        bool array = false;
        size_t next = 0;
    };
    // Appends the part of the value that comes now (its key or index) to
    // the path; returns the length to cut the path back to afterwards.
    size_t AppendNext() {
        const size_t before = path_.size();
        if (levels_.empty()) return before;
        Level& parent = levels_.back();
        if (parent.array) {
            char index[24];
            path_ += '[';
            path_.append(index, std::to_chars(index, index + sizeof index, parent.next++).ptr);
            path_ += ']';
        } else {
            if (!path_.empty()) path_ += '.';
            path_ += key_;
        }
        return before;
    }
    void Push(bool array) { levels_.push_back(Level{AppendNext(), array, 0}); }
    void Pop() {
        path_.resize(levels_.back().parentLength);
        levels_.pop_back();
    }
    // The shortest text that reads back to the same double, written as a
    // real number ("0.0", as in the JSON) so it never reads as a count.
    void RealLine(double value) {
        char text[40];
        char* end = std::to_chars(text, text + sizeof text - 2, value).ptr;
        if (std::string_view(text, end - text).find_first_of(".eninf") == std::string_view::npos) {
            *end++ = '.';
            *end++ = '0';
        }
        Line(std::string_view(text, end - text), true);
    }
    void Line(std::string_view value, bool number) {
        const size_t before = AppendNext();
        out_.Put(path_);
        out_.Put(": ");
        out_.Put(value);
        const std::string_view unit = number ? UnitOfPath(path_) : std::string_view();
        if (!unit.empty()) {
            out_.Put(' ');
            out_.Put(unit);
        }
        out_.Put('\n');
        path_.resize(before);
    }
    OutputBuffer out_;
    std::vector<Level> levels_;
    std::string path_;  // the innermost open container's
    std::string key_;   // the next member's, made safe
};

}  // namespace

std::unique_ptr<TreeSink> MakeFlatSink(std::ostream& out) { return std::make_unique<FlatSink>(out); }
