#include "orvu_dataset.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <cpl_string.h>
#include "orvu_rows.h"

namespace {

// The library's reason as a GDAL error, released.
void Fail(const char* what, char* reason) {
    CPLError(CE_Failure, CPLE_OpenFailed, "ORVU: %s: %s", what, reason != nullptr ? reason : "no reason given");
    orvuBridgeFree(reason);
}

// The volume a path names and the plug-in's yes to it; empty after an error.
std::string RecognisedVolume(const char* path) {
    char* reason = nullptr;
    char* volume = orvuBridgeVolumeOf(path, &reason);
    if (volume == nullptr) {
        Fail(path, reason);
        return std::string();
    }
    std::string named = volume;
    orvuBridgeFree(volume);
    const int valid = orvuBridgeIsVolume(nullptr, named.c_str(), &reason);
    if (valid == 1) return named;
    if (valid < 0) {
        Fail("the plug-in cannot be loaded", reason);
    } else {
        CPLError(CE_Failure, CPLE_OpenFailed, "ORVU: %s: not a volume file the plug-in reads", named.c_str());
    }
    return std::string();
}

const char* const kAvnirBands[4] = {"blue", "green", "red", "near infrared"};
const GDALColorInterp kAvnirColours[4] = {GCI_BlueBand, GCI_GreenBand, GCI_RedBand, GCI_Undefined};

}  // namespace

OrvuDataset::~OrvuDataset() {
    FlushCache(true);
    for (VSILFILE* file : files_)
        if (file != nullptr) VSIFCloseL(file);
    orvuBridgeRawLayoutRelease(layout_);
    orvuBridgeSceneRelease(scene_);
    if (!gcps_.empty()) GDALDeinitGCPs(static_cast<int>(gcps_.size()), gcps_.data());
}

GDALDataset* OrvuDataset::Open(GDALOpenInfo* info) {
    if (!Identify(info)) return nullptr;
    if (info->eAccess == GA_Update) {
        CPLError(CE_Failure, CPLE_NotSupported, "ORVU: the driver reads ALOS scenes only; no update");
        return nullptr;
    }
    const std::string volume = RecognisedVolume(info->pszFilename);
    if (volume.empty()) return nullptr;
    char* reason = nullptr;
    OrvuBridgeScene* scene = orvuBridgeSceneOpen(nullptr, volume.c_str(), &reason);
    if (scene == nullptr) {
        Fail(volume.c_str(), reason);
        return nullptr;
    }
    auto dataset = std::make_unique<OrvuDataset>();
    if (!dataset->TakeScene(scene)) return nullptr;
    dataset->SetDescription(info->pszFilename);
    dataset->TryLoadXML();
    return dataset.release();
}

// The model sets the size; the pixels come when the image files give the
// layout, the RPCs when the fit holds. What is missing is said as a warning.
bool OrvuDataset::TakeScene(OrvuBridgeScene* scene) {
    scene_ = scene;
    const OrvuBridgeSceneInfo* info = orvuBridgeSceneInfo(scene);
    nRasterXSize = info->columns;
    nRasterYSize = info->rows;
    char* reason = nullptr;
    layout_ = orvuBridgeRawLayout(scene, &reason);
    if (layout_ == nullptr) {
        CPLError(CE_Warning, CPLE_AppDefined, "ORVU: %s: no pixels: %s", info->volumePath,
                 reason != nullptr ? reason : "no reason given");
        orvuBridgeFree(reason);
    } else {
        for (int32_t i = 0; i < layout_->count; ++i) {
            files_.push_back(VSIFOpenL(layout_->sources[i].path, "rb"));
            if (files_.back() == nullptr) {
                CPLError(CE_Failure, CPLE_OpenFailed, "ORVU: cannot open the image file %s",
                         layout_->sources[i].path);
                return false;
            }
            descriptors_.push_back(NativeDescriptor(files_.back(), layout_->sources[i].path));
        }
        AddBands();
    }
    AddMetadata();
    AddRpc();
    AddGcps();
    return true;
}

void OrvuDataset::AddBands() {
    const GDALDataType type = layout_->bitsPerPixel == 8 ? GDT_Byte : GDT_UInt16;
    if (layout_->mosaic) {
        SetBand(1, new OrvuRasterBand(this, 1, type));
        return;
    }
    for (int32_t i = 0; i < layout_->count; ++i) {
        auto* band = new OrvuRasterBand(this, i + 1, type);
        const int32_t number = layout_->sources[i].ccd;
        if (layout_->count == 4 && number == i + 1) {
            band->SetDescription(kAvnirBands[i]);
            band->SetInterpretation(kAvnirColours[i]);
        }
        SetBand(i + 1, band);
    }
}

// The used pixels of rows records of a source, the first at offset: at a
// position straight into the rows where the file has a descriptor, else
// in runs of whole records, a few megabytes at a time, through VSI under
// the lock, the used pixels of each copied out.
bool OrvuDataset::ReadRun(int32_t source, int64_t offset, size_t used, int rows, GByte* data,
                          GSpacing lineSpace) {
    const OrvuRawSource& s = layout_->sources[source];
    if (descriptors_[static_cast<size_t>(source)] >= 0)
        return ReadRowsAt(descriptors_[static_cast<size_t>(source)], offset, s.lineOffset, used, rows, data,
                          lineSpace);
    constexpr int64_t kRunBytes = 4 << 20;
    const int run = static_cast<int>(std::max<int64_t>(1, std::min<int64_t>(rows, kRunBytes / s.lineOffset)));
    std::lock_guard<std::mutex> hold(reading_);
    VSILFILE* file = files_[static_cast<size_t>(source)];
    run_.resize(static_cast<size_t>((run - 1) * s.lineOffset) + used);
    for (int done = 0; done < rows; done += run) {
        const int records = std::min(run, rows - done);
        const size_t size = static_cast<size_t>((records - 1) * s.lineOffset) + used;
        const auto at = static_cast<vsi_l_offset>(offset + done * s.lineOffset);
        if (VSIFSeekL(file, at, SEEK_SET) != 0 || VSIFReadL(run_.data(), 1, size, file) != size) return false;
        for (int r = 0; r < records; ++r)
            std::memcpy(data + (done + r) * lineSpace, run_.data() + static_cast<size_t>(r * s.lineOffset), used);
    }
    return true;
}

CPLErr OrvuDataset::ReadPart(int32_t source, int x, int y, int width, int height, GByte* data,
                             GSpacing lineSpace) {
    const OrvuRawSource& s = layout_->sources[source];
    const int bytes = layout_->bitsPerPixel / 8;
    const int64_t first = std::max<int64_t>(x, s.firstColumn);
    const int64_t last = std::min<int64_t>(int64_t{x} + width, s.firstColumn + s.columns);
    if (first >= last) return CE_None;
    if (s.lineOffset < int64_t{s.columns} * bytes || s.pixelOffset != bytes) {
        CPLError(CE_Failure, CPLE_AppDefined, "ORVU: %s: a record layout the driver does not read", s.path);
        return CE_Failure;
    }
    const auto used = static_cast<size_t>((last - first) * bytes);
    const int64_t offset = s.imageOffset + int64_t{y} * s.lineOffset + (first - s.firstColumn) * bytes;
    if (!ReadRun(source, offset, used, height, data + (first - x) * bytes, lineSpace)) {
        CPLError(CE_Failure, CPLE_FileIO, "ORVU: %s: the image records of lines %d to %d could not be read",
                 s.path, y + 1, y + height);
        return CE_Failure;
    }
    return CE_None;
}

CPLErr OrvuDataset::ReadWindow(int band, int x, int y, int width, int height, GByte* data, GSpacing lineSpace) {
    const int32_t first = layout_->mosaic ? 0 : band - 1;
    const int32_t last = layout_->mosaic ? layout_->count : band;
    for (int32_t i = first; i < last; ++i)
        if (ReadPart(i, x, y, width, height, data, lineSpace) != CE_None) return CE_Failure;
#if CPL_IS_LSB
    if (layout_->bitsPerPixel == 16)
        for (int r = 0; r < height; ++r) GDALSwapWords(data + r * lineSpace, 2, width, 2);
#endif
    return CE_None;
}

char** OrvuDataset::GetFileList() {
    char** files = GDALPamDataset::GetFileList();
    const OrvuBridgeSceneInfo* info = orvuBridgeSceneInfo(scene_);
    if (CSLFindString(files, info->volumePath) < 0) files = CSLAddString(files, info->volumePath);
    for (int32_t i = 0; layout_ != nullptr && i < layout_->count; ++i)
        if (CSLFindString(files, layout_->sources[i].path) < 0) files = CSLAddString(files, layout_->sources[i].path);
    return files;
}

OrvuRasterBand::OrvuRasterBand(OrvuDataset* dataset, int band, GDALDataType type) {
    poDS = dataset;
    nBand = band;
    eDataType = type;
    nBlockXSize = dataset->GetRasterXSize();
    nBlockYSize = 1;
}

CPLErr OrvuRasterBand::IReadBlock(int, int blockY, void* data) {
    const GSpacing line = static_cast<GSpacing>(nBlockXSize) * GDALGetDataTypeSizeBytes(eDataType);
    return static_cast<OrvuDataset*>(poDS)->ReadWindow(nBand, 0, blockY, nBlockXSize, 1,
                                                       static_cast<GByte*>(data), line);
}

CPLErr OrvuRasterBand::IRasterIO(GDALRWFlag rw, int x, int y, int width, int height, void* data, int bufWidth,
                                 int bufHeight, GDALDataType type, GSpacing pixelSpace, GSpacing lineSpace,
                                 GDALRasterIOExtraArg* extra) {
    const int bytes = GDALGetDataTypeSizeBytes(eDataType);
    if (rw != GF_Read || width != bufWidth || height != bufHeight || type != eDataType || pixelSpace != bytes)
        return GDALPamRasterBand::IRasterIO(rw, x, y, width, height, data, bufWidth, bufHeight, type, pixelSpace,
                                            lineSpace, extra);
    return static_cast<OrvuDataset*>(poDS)->ReadWindow(nBand, x, y, width, height, static_cast<GByte*>(data),
                                                       lineSpace);
}
