// The ORVU driver's dataset: one ALOS PRISM or AVNIR-2 Level 1B1 scene,
// its pixels read straight from the image records as the bridges library
// lays them out, its model as RPCs, its leader's facts as metadata and GCPs.
#ifndef ORVU_GDAL_ORVU_DATASET_H
#define ORVU_GDAL_ORVU_DATASET_H

#include <mutex>
#include <string>
#include <vector>

#include <cpl_string.h>
#include <gdal_pam.h>
#include <ogr_spatialref.h>
#include "orvu/bridges.h"

class OrvuDataset final : public GDALPamDataset {
public:
    OrvuDataset() = default;
    ~OrvuDataset() override;
    OrvuDataset(const OrvuDataset&) = delete;
    OrvuDataset& operator=(const OrvuDataset&) = delete;

    static int Identify(GDALOpenInfo* info);
    static GDALDataset* Open(GDALOpenInfo* info);

    // The ORVU domain is built when first asked for and kept apart from
    // PAM's own metadata, so its thousands of items never go into an
    // .aux.xml beside the volume.
    char** GetMetadataDomainList() override;
    char** GetMetadata(const char* domain = "") override;
    const char* GetMetadataItem(const char* name, const char* domain = "") override;

    int GetGCPCount() override;
    const OGRSpatialReference* GetGCPSpatialRef() const override;
    const GDAL_GCP* GetGCPs() override;
    char** GetFileList() override;

    // Reads a window of one band (a source for AVNIR-2, every tile for
    // PRISM) into data, rows lineSpace bytes apart, pixels packed, in the
    // machine's byte order; CE_Failure through CPLError when a record
    // cannot be read.
    CPLErr ReadWindow(int band, int x, int y, int width, int height, GByte* data, GSpacing lineSpace);

private:
    CPLErr ReadPart(int32_t source, int x, int y, int width, int height, GByte* data, GSpacing lineSpace);
    bool ReadRun(int32_t source, int64_t offset, size_t used, int rows, GByte* data, GSpacing lineSpace);
    bool TakeScene(OrvuBridgeScene* scene);
    void AddBands();
    void AddMetadata();
    void AddRpc();
    bool IsOrvuDomain(const char* domain) const;
    char** OrvuDomain();
    void AddGcps();

    OrvuBridgeScene* scene_ = nullptr;
    OrvuRawLayout* layout_ = nullptr;
    std::vector<VSILFILE*> files_;  // one per layout source
    std::vector<int> descriptors_;  // theirs to read at a position (orvu_rows.h), or -1
    std::mutex reading_;            // without a descriptor: GDAL's threads share the handle and the run
    std::vector<GByte> run_;        // records read at once, kept: a fresh block faults in its pages
    CPLStringList orvu_;            // the ORVU domain, once built
    std::once_flag orvuBuilt_;
    std::string rpcResiduals_[2];   // max and RMS, "" without RPCs
    std::vector<GDAL_GCP> gcps_;
    OGRSpatialReference gcpSrs_;
};

class OrvuRasterBand final : public GDALPamRasterBand {
public:
    OrvuRasterBand(OrvuDataset* dataset, int band, GDALDataType type);
    CPLErr IReadBlock(int blockX, int blockY, void* data) override;
    // Windows at full resolution in the band's own type go from the image
    // records straight into the caller's buffer, past the block cache:
    // gdal_translate of a scene is then one copy of its bytes.
    CPLErr IRasterIO(GDALRWFlag rw, int x, int y, int width, int height, void* data, int bufWidth,
                     int bufHeight, GDALDataType type, GSpacing pixelSpace, GSpacing lineSpace,
                     GDALRasterIOExtraArg* extra) override;
    GDALColorInterp GetColorInterpretation() override { return interpretation_; }
    void SetInterpretation(GDALColorInterp interpretation) { interpretation_ = interpretation; }

private:
    GDALColorInterp interpretation_ = GCI_GrayIndex;
};

#endif
