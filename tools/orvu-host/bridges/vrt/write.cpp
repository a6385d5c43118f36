#include "bridges/vrt/write.h"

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

std::string RawBand(const VrtPlan& plan, const VrtSource& s, int band, const fs::path& folder) {
    return "  <VRTRasterBand dataType=\"" + plan.dataType + "\"" + Attribute("band", band) +
           " subClass=\"VRTRawRasterBand\">\n    " + SourceName(s.path, folder) +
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
            default: out += c;
        }
    }
    return out;
}

std::vector<VrtFile> VrtFiles(const VrtPlan& plan, const RpcModel& rpc, const std::string& vrtPath) {
    const fs::path main = fs::u8path(vrtPath);
    const fs::path folder = FolderOf(main);
    std::vector<VrtFile> files(1);
    files[0].path = vrtPath;
    std::string body = RpcDomain(rpc);
    if (!plan.mosaic) {
        for (size_t i = 0; i < plan.sources.size(); ++i)
            body += RawBand(plan, plan.sources[i], static_cast<int>(i + 1), folder);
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
