#include "report/dataset_facts.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "host/ceos_reader.h"
#include "output/text.h"

namespace {

struct ReaderDeleter {
    void operator()(CeosReader* reader) const { CeosReader::Delete(reader); }
};

std::vector<std::string> Lines(const char16_t* text) {
    std::vector<std::string> out;
    if (text == nullptr) return out;
    std::string all = Utf8(text);
    size_t start = 0;
    while (start < all.size()) {
        const size_t end = all.find('\n', start);
        const std::string line = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty()) out.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

ImageFileRow RowOf(const CeosImageLayout& layout) {
    ImageFileRow row;
    const std::string path = Utf8(layout.path);
    row.name = std::filesystem::u8path(path).filename().u8string();
    std::error_code error;
    const auto size = std::filesystem::file_size(std::filesystem::u8path(path), error);
    if (!error) row.bytes = static_cast<long long>(size);
    row.lines = layout.lines;
    row.pixels = layout.pixels;
    row.ccd = layout.ccd;
    row.bitsPerPixel = layout.bitsPerPixel;
    row.firstLineSecondsOfDay = layout.firstLineSecondsOfDay;
    return row;
}

}  // namespace

bool ReadDatasetFacts(const std::u16string& volumePath, DatasetFacts* facts) {
    std::unique_ptr<CeosReader, ReaderDeleter> reader(CeosReader::Create(volumePath.c_str()));
    if (reader == nullptr) return false;
    reader->Open(u"rb");
    reader->Read();
    for (int32_t i = 0; i < reader->ImageCount(); ++i) {
        CeosImageLayout layout{};
        if (reader->GetImageLayout(i, &layout) == 0) facts->images.push_back(RowOf(layout));
    }
    facts->readerProblems = Lines(reader->Problems());
    reader->Close();
    return true;
}
