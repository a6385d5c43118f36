#include "bridges/vrt/write.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string Attribute(const char* name, int64_t value) {
    return std::string(" ") + name + "=\"" + std::to_string(value) + "\"";
}

fs::path FolderOf(const fs::path& path) {
    return path.parent_path().empty() ? fs::path(".") : path.parent_path();
}

// relativeToVRT when the file sits in the VRT's own folder.
std::string SourceName(const std::string& file, const fs::path& vrtFolder) {
    const fs::path path = fs::u8path(file);
    std::error_code error;
    const bool beside = fs::equivalent(FolderOf(path), vrtFolder, error);
    if (beside && !error)
        return "<SourceFilename relativeToVRT=\"1\">" + XmlEscaped(path.filename().u8string()) + "</SourceFilename>";
    return "<SourceFilename relativeToVRT=\"0\">" + XmlEscaped(fs::absolute(path, error).u8string()) +
           "</SourceFilename>";
}

std::string RpcDomain(const RpcModel& rpc) {
    RpcItem items[kRpcItemCount];
    RpcItems(rpc, items);
    std::string text = "  <Metadata domain=\"RPC\">\n";
    for (const RpcItem& item : items)
        text += "    <MDI key=\"" + item.key + "\">" + XmlEscaped(item.value) + "</MDI>\n";
    return text + "  </Metadata>\n";
}

// AVNIR-2's bands by file number: GDAL's colour interpretation, and the
// band's name and wavelengths; GDAL has no interpretation for near infrared.
std::string BandNames(int32_t band) {
    static const char* const kBands[4][2] = {{"Blue", "Blue (0.42-0.50 um)"},
                                             {"Green", "Green (0.52-0.60 um)"},
                                             {"Red", "Red (0.61-0.69 um)"},
                                             {"Undefined", "Near infrared (0.76-0.89 um)"}};
    if (band < 1 || band > 4) return "";
    return std::string("    <Description>") + kBands[band - 1][1] + "</Description>\n    <ColorInterp>" +
           kBands[band - 1][0] + "</ColorInterp>\n";
}

std::string RawBand(const VrtPlan& plan, const VrtSource& s, int band, const fs::path& folder,
                    const std::string& names = "") {
    return "  <VRTRasterBand dataType=\"" + plan.dataType + "\"" + Attribute("band", band) +
           " subClass=\"VRTRawRasterBand\">\n" + names + "    " + SourceName(s.path, folder) +
           "\n    <ImageOffset>" + std::to_string(s.imageOffset) + "</ImageOffset>\n    <PixelOffset>" +
           std::to_string(s.pixelOffset) + "</PixelOffset>\n    <LineOffset>" + std::to_string(s.lineOffset) +
           "</LineOffset>\n    <ByteOrder>MSB</ByteOrder>\n  </VRTRasterBand>\n";
}

std::string Dataset(int64_t width, int64_t height, const std::string& body) {
    return "<VRTDataset" + Attribute("rasterXSize", width) + Attribute("rasterYSize", height) + ">\n" + body +
           "</VRTDataset>\n";
}

std::string Rect(const char* name, int64_t x, int64_t width, int64_t height) {
    return std::string("<") + name + Attribute("xOff", x) + " yOff=\"0\"" + Attribute("xSize", width) +
           Attribute("ySize", height) + "/>";
}

}  // namespace

std::string XmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            case '\t': out += "&#9;"; break;
            case '\n': out += "&#10;"; break;
            case '\r': out += "&#13;"; break;
            default: out += c;
        }
    }
    return out;
}

namespace {

// The length of the UTF-8 sequence at text[at] and its code point; 0 when
// the bytes there are no well-formed sequence (overlong, surrogate, cut).
size_t Utf8Sequence(const std::string& text, size_t at, uint32_t* point) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned char lead = byte(0);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    uint32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return 0;
        value = value << 6 | (byte(k) & 0x3F);
    }
    static const uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kLeast[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *point = value;
    return length;
}

bool XmlCharacter(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

std::string LineAround(const std::string& text, size_t at) {
    const size_t start = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
    const size_t end = std::min(text.find('\n', at), text.size());
    std::string line = text.substr(start, std::min<size_t>(end - start, 160));
    return line.erase(0, line.find_first_not_of(' '));
}

}  // namespace

std::string XmlTextProblem(const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        uint32_t point = 0;
        const size_t length = Utf8Sequence(text, at, &point);
        if (length == 0) return "bytes that are not UTF-8 in \"" + LineAround(text, at) + "\"";
        if (!XmlCharacter(point)) return "a control character in \"" + LineAround(text, at) + "\"";
        at += length;
    }
    return "";
}

std::vector<VrtFile> VrtFiles(const VrtPlan& plan, const RpcModel& rpc, const std::string& vrtPath) {
    const fs::path main = fs::u8path(vrtPath);
    const fs::path folder = FolderOf(main);
    std::vector<VrtFile> files(1);
    files[0].path = vrtPath;
    std::string body = RpcDomain(rpc);
    if (!plan.mosaic) {
        for (size_t i = 0; i < plan.sources.size(); ++i)
            body += RawBand(plan, plan.sources[i], static_cast<int>(i + 1), folder, BandNames(plan.sources[i].ccd));
        files[0].text = Dataset(plan.width, plan.height, body);
        return files;
    }
    body += "  <VRTRasterBand dataType=\"" + plan.dataType + "\" band=\"1\">\n";
    for (const VrtSource& s : plan.sources) {
        fs::path part = main;
        part.replace_extension(fs::u8path(".ccd" + std::to_string(s.ccd) + ".vrt"));
        files.push_back({part.u8string(), Dataset(s.columns, plan.height, RawBand(plan, s, 1, folder))});
        body += "    <SimpleSource>\n      <SourceFilename relativeToVRT=\"1\">" +
                XmlEscaped(part.filename().u8string()) + "</SourceFilename>\n      <SourceBand>1</SourceBand>\n      " +
                Rect("SrcRect", 0, s.columns, plan.height) + "\n      " +
                Rect("DstRect", s.firstColumn, s.columns, plan.height) + "\n    </SimpleSource>\n";
    }
    body += "  </VRTRasterBand>\n";
    files[0].text = Dataset(plan.width, plan.height, body);
    return files;
}
