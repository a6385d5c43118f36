// The GDAL driver ORVU opening the base dataset with one member replaced by
// the input: what GDAL's tools ask of a scene (the metadata domains, the
// GCPs, the first and last line of every band), then the close. The member
// is named by ORVU_FUZZ_MEMBER ("VOL-", "LED-", "IMG-", "TRL-", "SUP-";
// default "VOL-"), so the reader's corpora serve here as they are.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cpl_conv.h"
#include "cpl_error.h"
#include "fuzz_dataset.h"
#include "gdal.h"

namespace {

std::string Utf8(const std::u16string& wide) {
    std::string out;
    for (char16_t c : wide) out += static_cast<char>(c < 0x80 ? c : '?');
    return out;
}

void ReadScene(GDALDatasetH dataset) {
    for (const char* domain : {"RPC", "IMAGERY", "ORVU", ""}) (void)GDALGetMetadata(dataset, domain);
    const int gcps = GDALGetGCPCount(dataset);
    const GDAL_GCP* list = GDALGetGCPs(dataset);
    if (gcps > 0 && list == nullptr) std::abort();
    const int width = GDALGetRasterXSize(dataset), height = GDALGetRasterYSize(dataset);
    std::vector<uint16_t> line(static_cast<size_t>(width > 0 ? width : 1));
    for (int b = 1; b <= GDALGetRasterCount(dataset); ++b) {
        GDALRasterBandH band = GDALGetRasterBand(dataset, b);
        for (const int row : {0, height - 1}) {
            CPLErrorReset();
            // A line that cannot be read is said, never handed out silently.
            if (GDALRasterIO(band, GF_Read, 0, row, width, 1, line.data(), width, 1, GDT_UInt16, 0, 0) !=
                    CE_None &&
                CPLGetLastErrorType() != CE_Failure)
                std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        CPLSetConfigOption("GDAL_DRIVER_PATH", ORVU_GDAL_PLUGIN_BUILD_DIR);
        CPLSetErrorHandler(CPLQuietErrorHandler);
        GDALAllRegister();
        // Without the driver every input would test nothing.
        if (GDALGetDriverByName("ORVU") == nullptr) std::abort();
        return true;
    }();
    (void)started;
    const char* member = std::getenv("ORVU_FUZZ_MEMBER");
    const fuzz::BaseDataset& base = fuzz::BaseDataset::Get();
    const int index = base.IndexOf(member != nullptr ? member : "VOL-");
    if (index < 0) std::abort();  // a member the base dataset lacks: nothing would be tested
    base.Replace(index, data, size);
    const std::string volume = Utf8(base.Wide(base.IndexOf("VOL-")));
    const char* const only[] = {"ORVU", nullptr};
    GDALDatasetH dataset = GDALOpenEx(volume.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, only, nullptr, nullptr);
    if (dataset != nullptr) {
        ReadScene(dataset);
        GDALClose(dataset);
    }
    base.Restore(index);
    return 0;
}
