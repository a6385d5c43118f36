// The flat sink: "a.b[2].c: value unit", one line per leaf, the paths and
// values of bridges/metadata/flat_paths.h, each number followed by its unit.
#include <cstring>
#include <memory>

#include "bridges/metadata/flat_paths.h"
#include "output/buffer.h"
#include "output/tree_sink.h"
#include "output/units.h"

namespace {

class FlatText final : public FlatLines {
public:
    explicit FlatText(std::ostream& out) : out_(out) {}
    void Line(std::string_view path, std::string_view leafKey, std::string_view value, bool number) override {
        const std::string_view unit = number ? UnitOfLeaf(leafKey, path) : std::string_view();
        const size_t length = path.size() + 2 + value.size() + (unit.empty() ? 0 : 1 + unit.size()) + 1;
        if (char* at = out_.Room(length)) {
            at = Copy(at, path);
            *at++ = ':';
            *at++ = ' ';
            at = Copy(at, value);
            if (!unit.empty()) {
                *at++ = ' ';
                at = Copy(at, unit);
            }
            *at = '\n';
            out_.Commit(length);
            return;
        }
        out_.Put(path);
        out_.Put(": ");
        out_.Put(value);
        if (!unit.empty()) {
            out_.Put(' ');
            out_.Put(unit);
        }
        out_.Put('\n');
    }
    void Finish() override { out_.Flush(); }

private:
    static char* Copy(char* at, std::string_view text) {
        std::memcpy(at, text.data(), text.size());
        return at + text.size();
    }
    OutputBuffer out_;
};

}  // namespace

std::unique_ptr<TreeSink> MakeFlatSink(std::ostream& out) { return MakeFlatPathSink(std::make_unique<FlatText>(out)); }
