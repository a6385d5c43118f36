#include "bridges/vrt/layout.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/native_file.h"
#include "host/ceos_reader.h"

namespace {

struct ReaderDeleter {
    void operator()(CeosReader* reader) const { CeosReader::Delete(reader); }
};

std::string Number(int64_t value) { return std::to_string(value); }

// The file must hold every record the layout reads.
bool SourceFits(const CeosImageLayout& layout, const std::string& path, int64_t rows, std::string* reason) {
    const int64_t bytes = layout.bitsPerPixel / 8;
    if (layout.pixels * bytes + layout.prefixBytes + layout.suffixBytes > layout.recordLength) {
        *reason = path + ": prefix, pixels and suffix overrun the image record length " +
                  Number(layout.recordLength);
        return false;
    }
    if (layout.lines < rows) {
        *reason = path + ": " + Number(layout.lines) + " lines, the model has " + Number(rows);
        return false;
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(std::filesystem::u8path(path), error);
    const int64_t needed = layout.descriptorLength + rows * layout.recordLength;
    if (error || static_cast<int64_t>(size) < needed) {
        *reason = path + ": shorter than its " + Number(rows) + " image records";
        return false;
    }
    return true;
}

bool ReadLayouts(const BridgeScene& scene, std::vector<CeosImageLayout>* layouts,
                 std::vector<std::string>* paths, std::string* reason) {
    std::u16string volume;
    if (!Utf8ToWide(scene.volumePath, &volume)) {
        *reason = "the volume path is not UTF-8";
        return false;
    }
    std::unique_ptr<CeosReader, ReaderDeleter> reader(CeosReader::Create(volume.c_str()));
    if (!reader || reader->Open(u"rb") != 0) {
        *reason = "the reader cannot open the volume";
        return false;
    }
    reader->Read();
    for (int32_t i = 0; i < reader->ImageCount(); ++i) {
        CeosImageLayout layout{};
        std::string path;
        if (reader->GetImageLayout(i, &layout) != 0 || !WideToUtf8(layout.path, &path)) {
            *reason = "image file " + std::to_string(i + 1) + " could not be read";
            return false;
        }
        layouts->push_back(layout);
        paths->push_back(path);
    }
    if (layouts->empty()) *reason = "the dataset has no readable image files";
    return !layouts->empty();
}

bool SameBits(const std::vector<CeosImageLayout>& layouts, VrtPlan* plan, std::string* reason) {
    const int32_t bits = layouts.front().bitsPerPixel;
    for (const CeosImageLayout& l : layouts) {
        if (l.bitsPerPixel != bits) {
            *reason = "the image files differ in bits per pixel";
            return false;
        }
    }
    if (bits != 8 && bits != 16) {
        *reason = std::to_string(bits) + " bits per pixel: only 8 and 16 are described";
        return false;
    }
    plan->dataType = bits == 8 ? "Byte" : "UInt16";
    return true;
}

VrtSource SourceOf(const CeosImageLayout& layout, const std::string& path, int64_t skip,
                   int64_t columns, int64_t first) {
    VrtSource s;
    s.path = path;
    s.ccd = layout.ccd;
    s.pixelOffset = layout.bitsPerPixel / 8;
    s.lineOffset = layout.recordLength;
    s.imageOffset = layout.descriptorLength + layout.prefixBytes + skip * s.pixelOffset;
    s.columns = columns;
    s.firstColumn = first;
    return s;
}

}  // namespace

bool PlanVrt(const BridgeScene& scene, VrtPlan* plan, std::string* reason) {
    std::vector<CeosImageLayout> layouts;
    std::vector<std::string> paths;
    if (!ReadLayouts(scene, &layouts, &paths, reason) || !SameBits(layouts, plan, reason)) return false;
    std::vector<size_t> order(layouts.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return layouts[a].ccd < layouts[b].ccd; });
    const int64_t width = scene.model.numColumns, rows = scene.model.numRows;
    plan->width = width;
    plan->height = rows;
    plan->mosaic = scene.sensorName.find("AVNIR") == std::string::npos;
    plan->sources.clear();
    int64_t next = 0;
    for (size_t i : order) {
        const CeosImageLayout& l = layouts[i];
        if (!SourceFits(l, paths[i], rows, reason)) return false;
        if (!plan->mosaic) {
            if (l.pixels != width) {
                *reason = paths[i] + ": " + Number(l.pixels) + " pixels a line, the model has " + Number(width);
                return false;
            }
            plan->sources.push_back(SourceOf(l, paths[i], 0, width, 0));
            continue;
        }
        const int64_t inner = l.pixels - 2 * kPrismOverlapColumns;
        if (inner <= 0) {
            *reason = paths[i] + ": " + Number(l.pixels) + " pixels leave no inner columns";
            return false;
        }
        plan->sources.push_back(SourceOf(l, paths[i], kPrismOverlapColumns, inner, next));
        next += inner;
    }
    if (plan->mosaic && next != width) {
        *reason = "the CCD files' inner columns make " + Number(next) + " columns, the model has " +
                  Number(width) + ": not the layout of the CCD files side by side";
        return false;
    }
    return true;
}
