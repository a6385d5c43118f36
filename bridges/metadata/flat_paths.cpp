// The walk of the flat paths. The path of the innermost open container is
// kept as one text that each level lengthens and cuts back, so a leaf
// costs no allocation, and the key that decides a number's unit is known
// by where it lies on that path rather than found again in it.
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "bridges/metadata/flat_paths.h"
#include "core/terminal_text.h"

using json = nlohmann::ordered_json;

namespace {

// Printable ASCII, which TerminalSafe keeps as it is.
bool Printable(std::string_view text) {
    for (const char c : text) {
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

// Printable ASCII without '.' or '[': a key that is its own leaf key. By a
// table, as every one of the thousands of keys is looked through.
struct PlainKeyBytes {
    bool plain[256] = {};
    constexpr PlainKeyBytes() {
        for (int c = 0x20; c <= 0x7E; ++c) plain[c] = c != '.' && c != '[';
    }
};
constexpr PlainKeyBytes kPlainKeyBytes;

bool PlainKey(std::string_view text) {
    for (const char c : text) {
        if (!kPlainKeyBytes.plain[static_cast<unsigned char>(c)]) return false;
    }
    return true;
}

// The path of the innermost open container as a plain array: a member's
// key is appended and cut back thousands of times, each a bounds test and
// a copy, without a call into the string class.
class PathText {
public:
    // Never a null pointer, not even before the first key: it is copied.
    std::string_view view() const { return {size_ == 0 ? "" : data_.get(), size_}; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void Append(std::string_view text) {
        if (text.empty()) return;  // nothing to copy, and maybe no array yet
        if (text.size() > capacity_ - size_) Grow(size_ + text.size());
        std::memcpy(data_.get() + size_, text.data(), text.size());
        size_ += text.size();
    }
    void Append(char c) { Append(std::string_view(&c, 1)); }
    void Cut(size_t size) { size_ = size; }

private:
    void Grow(size_t needed) {
        size_t capacity = capacity_ == 0 ? 256 : capacity_ * 2;
        while (capacity < needed) capacity *= 2;
        std::unique_ptr<char[]> data(new char[capacity]);
        if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
        data_ = std::move(data);
        capacity_ = capacity;
    }
    std::unique_ptr<char[]> data_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

class FlatPathSink : public TreeSink {
public:
    explicit FlatPathSink(std::unique_ptr<FlatLines> lines) : lines_(std::move(lines)) {}
    // The member's name goes onto the path at once; the value that follows
    // (a leaf, or a container's Begin) takes it from there.
    void Key(std::string_view name) override {
        keyBefore_ = path_.size();
        if (!path_.empty()) path_.Append('.');
        const size_t start = path_.size();
        if (PlainKey(name)) {
            path_.Append(name);
            key_ = KeySpan{start, name.size()};
            return;
        }
        if (Printable(name)) {
            path_.Append(name);
        } else {
            path_.Append(TerminalSafe(std::string(name)));
        }
        const std::string_view written = path_.view().substr(start);
        const std::string_view leaf = LeafKeyOf(written);
        key_ = KeySpan{start + static_cast<size_t>(leaf.data() - written.data()), leaf.size()};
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
    void Finish() override { lines_->Finish(); }

private:
    // Where a leaf key (LeafKeyOf) lies in the path: the unit of a number
    // is its member's, and an array's elements take the key of the array.
    struct KeySpan {
        size_t start = 0;
        size_t length = 0;
    };
    struct Level {
        size_t parentLength;  // the path's length before this level's part
        bool array = false;
        size_t next = 0;
        KeySpan key;  // the member this container is, or its array's
    };
    // Makes the path that of the value that comes now (its key is already
    // on it; an array element's index is added) and returns the length to
    // cut the path back to afterwards, with the key the value's unit goes by.
    size_t AppendNext(KeySpan* key) {
        if (levels_.empty()) {
            *key = KeySpan{};
            return path_.size();
        }
        Level& parent = levels_.back();
        if (!parent.array) {
            *key = key_;
            return keyBefore_;
        }
        *key = parent.key;
        const size_t before = path_.size();
        char index[24];
        index[0] = '[';
        char* end = std::to_chars(index + 1, index + sizeof index - 1, parent.next++).ptr;
        *end++ = ']';
        path_.Append(std::string_view(index, end - index));
        return before;
    }
    void Push(bool array) {
        KeySpan key;
        const size_t before = AppendNext(&key);
        levels_.push_back(Level{before, array, 0, key});
    }
    void Pop() {
        path_.Cut(levels_.back().parentLength);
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
        KeySpan key;
        const size_t before = AppendNext(&key);
        const std::string_view path = path_.view();
        lines_->Line(path, path.substr(key.start, key.length), value, number);
        path_.Cut(before);
    }
    std::unique_ptr<FlatLines> lines_;
    std::vector<Level> levels_;
    PathText path_;         // the innermost open container's, with the next key
    KeySpan key_;           // the next member's key on the path, made safe
    size_t keyBefore_ = 0;  // the path's length before that key
};

}  // namespace

std::unique_ptr<TreeSink> MakeFlatPathSink(std::unique_ptr<FlatLines> lines) {
    return std::make_unique<FlatPathSink>(std::move(lines));
}

std::string_view LeafKeyOf(std::string_view path) {
    size_t start = 0;
    size_t end = std::string_view::npos;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '.') {
            start = i + 1;
            end = std::string_view::npos;
        } else if (path[i] == '[' && end == std::string_view::npos) {
            end = i;
        }
    }
    return path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}
