// The JSON sink: dump(2)'s layout and nlohmann's forms of numbers and
// strings, written straight into the output.
#include <charconv>
#include <cmath>
#include <vector>
#include <nlohmann/json.hpp>

#include "output/buffer.h"
#include "output/tree_sink.h"

using json = nlohmann::ordered_json;

namespace {

// A string as dump() and JsonDump quote it, for text of printable ASCII and
// the C0 controls; false for anything else (a byte of 0x80 or above), which
// the caller sends the long way.
bool QuoteAscii(std::string_view text, OutputBuffer& out) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    static const char kHex[] = "0123456789abcdef";
    out.Put('"');
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out.Put("\\\""); break;
            case '\\': out.Put("\\\\"); break;
            case '\b': out.Put("\\b"); break;
            case '\f': out.Put("\\f"); break;
            case '\n': out.Put("\\n"); break;
            case '\r': out.Put("\\r"); break;
            case '\t': out.Put("\\t"); break;
            default:
                if (u < 0x20 || u == 0x7F) {
                    const char escape[6] = {'\\', 'u', '0', '0', kHex[u >> 4], kHex[u & 15]};
                    out.Put(std::string_view(escape, 6));
                } else {
                    out.Put(c);
                }
        }
    }
    out.Put('"');
    return true;
}

// "{" and "[" alone when empty, else each member on its own line two
// spaces deeper, ", " never, ": " after a key.
class JsonSink : public TreeSink {
public:
    explicit JsonSink(std::ostream& out) : out_(out) {}
    void Key(std::string_view name) override {
        Separate();
        String(name);
        out_.Put(": ");
        keyed_ = true;
    }
    void BeginObject() override { Open('{'); }
    void EndObject() override { Close('}'); }
    void BeginArray() override { Open('['); }
    void EndArray() override { Close(']'); }
    void Leaf(const json& value) override {
        BeforeValue();
        out_.Put(JsonDump(value));
    }
    void Integer(int64_t value) override {
        BeforeValue();
        char text[24];
        out_.Put(std::string_view(text, std::to_chars(text, text + sizeof text, value).ptr - text));
    }
    void Real(double value) override {
        if (std::isnan(value)) return Text("NaN");
        if (std::isinf(value)) return Text(value > 0 ? "Infinity" : "-Infinity");
        BeforeValue();
        // dump()'s own form ("1.0", "1e+20", "-0.0"), so that a streamed
        // document keeps the bytes of the whole-tree dump. std::to_chars also
        // reads back to the same bits, but where two shortest texts are
        // equally near (1395418746.85546875) it picks the other one.
        out_.Put(json(value).dump());
    }
    void Text(std::string_view text) override {
        BeforeValue();
        String(text);
    }
    void Null() override {
        BeforeValue();
        out_.Put("null");
    }
    void Finish() override {
        out_.Put('\n');
        out_.Flush();
    }

private:
    void String(std::string_view text) {
        if (!QuoteAscii(text, out_)) out_.Put(JsonDump(json(std::string(text))));
    }
    // A value within an array takes its place as a member; after a key it
    // follows on the key's line.
    void BeforeValue() {
        if (!keyed_) Separate();
        keyed_ = false;
    }
    // Before a member: the comma after the last one, a line and the indent.
    void Separate() {
        if (counts_.empty()) return;
        out_.Put(counts_.back()++ > 0 ? ",\n" : "\n");
        out_.Spaces(2 * counts_.size());
    }
    void Open(char bracket) {
        BeforeValue();
        out_.Put(bracket);
        counts_.push_back(0);
    }
    void Close(char bracket) {
        const bool empty = counts_.back() == 0;
        counts_.pop_back();
        if (!empty) {
            out_.Put('\n');
            out_.Spaces(2 * counts_.size());
        }
        out_.Put(bracket);
    }
    OutputBuffer out_;
    std::vector<size_t> counts_;  // members so far, one per open bracket
    bool keyed_ = false;          // a key was written and waits for its value
};

}  // namespace

std::unique_ptr<TreeSink> MakeJsonSink(std::ostream& out) { return std::make_unique<JsonSink>(out); }
