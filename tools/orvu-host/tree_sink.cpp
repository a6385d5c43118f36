#include "tree_sink.h"

#include <charconv>
#include <cstdio>
#include <ostream>

#include "core/terminal_text.h"
#include "units.h"

using json = nlohmann::ordered_json;

void TreeSink::Tree(const json& tree) {
    if (tree.is_object()) {
        BeginObject();
        for (auto it = tree.begin(); it != tree.end(); ++it) Member(it.key(), it.value());
        EndObject();
    } else if (tree.is_array()) {
        BeginArray();
        for (const auto& item : tree) Tree(item);
        EndArray();
    } else {
        Leaf(tree);
    }
}

void TreeSink::Member(const std::string& name, const json& tree) {
    Key(name);
    Tree(tree);
}

std::string JsonDump(const json& value) {
    const std::string text = value.dump();
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // dump() gives well-formed UTF-8, so 0xC2 always leads a character.
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
        if (c == 0x7F || (c == 0xC2 && next >= 0x80 && next <= 0x9F)) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c == 0x7F ? 0x7Fu : next);
            out += escape;
            i += c == 0x7F ? 0 : 1;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

namespace {

// dump(2)'s layout: "{" and "[" alone when empty, else each member on its
// own line two spaces deeper, ", " never, ": " after a key.
class JsonSink : public TreeSink {
public:
    explicit JsonSink(std::ostream& out) : out_(out) {}
    void Key(const std::string& name) override {
        Separate();
        out_ << JsonDump(json(name)) << ": ";
        keyed_ = true;
    }
    void BeginObject() override { Open('{'); }
    void EndObject() override { Close('}'); }
    void BeginArray() override { Open('['); }
    void EndArray() override { Close(']'); }
    void Leaf(const json& value) override {
        if (!keyed_) Separate();
        keyed_ = false;
        out_ << JsonDump(value);
    }
    void Finish() override { out_ << '\n'; }

private:
    // Before a member: the comma after the last one, a line and the indent.
    void Separate() {
        if (counts_.empty()) return;
        out_ << (counts_.back()++ > 0 ? ",\n" : "\n");
        out_ << std::string(2 * counts_.size(), ' ');
    }
    void Open(char bracket) {
        if (!keyed_) Separate();
        keyed_ = false;
        out_ << bracket;
        counts_.push_back(0);
    }
    void Close(char bracket) {
        const bool empty = counts_.back() == 0;
        counts_.pop_back();
        if (!empty) out_ << '\n' << std::string(2 * counts_.size(), ' ');
        out_ << bracket;
    }
    std::ostream& out_;
    std::vector<size_t> counts_;  // members so far, one per open bracket
    bool keyed_ = false;          // a key was written and waits for its value
};

// "a.b[2].c: value", one line per leaf; an empty object or array prints nothing.
class FlatSink : public TreeSink {
public:
    explicit FlatSink(std::ostream& out) : out_(out) {}
    void Key(const std::string& name) override { pendingKey_ = TerminalSafe(name); }
    void BeginObject() override { Push(false); }
    void EndObject() override { paths_.pop_back(); }
    void BeginArray() override { Push(true); }
    void EndArray() override { paths_.pop_back(); }
    void Leaf(const json& value) override {
        const std::string path = PathOfNext();
        const std::string unit = value.is_number() ? UnitOf(path) : std::string();
        out_ << path << ": " << LeafText(value) << (unit.empty() ? "" : " " + unit) << '\n';
    }
    void Finish() override {}

private:
    struct Level {
        std::string path;
        bool array = false;
        size_t next = 0;
    };
    // The path of the value that comes now: the parent's, then the key or index.
    std::string PathOfNext() {
        std::string path;
        if (!paths_.empty()) {
            Level& parent = paths_.back();
            if (parent.array) {
                path = parent.path + "[" + std::to_string(parent.next++) + "]";
            } else {
                path = parent.path.empty() ? pendingKey_ : parent.path + "." + pendingKey_;
            }
        }
        return path;
    }
    void Push(bool array) {
        std::string path = PathOfNext();
        paths_.push_back(Level{std::move(path), array, 0});
    }
    static std::string LeafText(const json& leaf) {
        if (leaf.is_string()) return TerminalSafe(leaf.get<std::string>());
        if (leaf.is_number_float()) {
            // The shortest text that reads back to the same double, written as
            // a real number ("0.0", as in the JSON) so it never reads as a count.
            char buffer[40];
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, leaf.get<double>()).ptr;
            std::string text(buffer, end);
            if (text.find_first_of(".eninf") == std::string::npos) text += ".0";
            return text;
        }
        return leaf.dump();
    }
    std::ostream& out_;
    std::vector<Level> paths_;
    std::string pendingKey_;
};

}  // namespace

std::unique_ptr<TreeSink> MakeJsonSink(std::ostream& out) { return std::make_unique<JsonSink>(out); }
std::unique_ptr<TreeSink> MakeFlatSink(std::ostream& out) { return std::make_unique<FlatSink>(out); }
std::unique_ptr<TreeSink> MakeSink(std::ostream& out, bool asJson) {
    return asJson ? MakeJsonSink(out) : MakeFlatSink(out);
}
