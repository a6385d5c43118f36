// The ORVU driver's dataset: one ALOS PRISM or AVNIR-2 Level 1B1 scene,
// its pixels read straight from the image records as the bridges library
// lays them out, its model as RPCs, its leader's facts as metadata and GCPs.
#ifndef ORVU_GDAL_ORVU_DATASET_H
#define ORVU_GDAL_ORVU_DATASET_H

#include <mutex>
#include <string>
#include <vector>

#include "gdal_pam.h"
#include "ogr_spatialref.h"
#include "orvu/bridges.h"

class OrvuDataset final : public GDALPamDataset {
public:
    OrvuDataset() = default;
    ~OrvuDataset() override;
    OrvuDataset(const OrvuDataset&) = delete;
    OrvuDataset& operator=(const OrvuDataset&) = delete;

    static int Identify(GDALOpenInfo* info);
    static GDALDataset* Open(GDALOpenInfo* info);

    int GetGCPCount() override;
    const OGRSpatialReference* GetGCPSpatialRef() const override;
    const GDAL_GCP* GetGCPs() override;
    char** GetFileList() override;

    // Reads the row's pixels of one band (a source for AVNIR-2, every tile
    // for PRISM) into the line; CE_Failure through CPLError when a record
    // cannot be read.
    CPLErr ReadLine(int band, int row, void* line);

private:
    bool TakeScene(OrvuBridgeScene* scene);
    void AddBands();
    void AddMetadata();
    void AddRpc();
    void AddGcps();

    OrvuBridgeScene* scene_ = nullptr;
    OrvuRawLayout* layout_ = nullptr;
    std::vector<VSILFILE*> files_;  // one per layout source
    std::mutex reading_;            // GDAL's threads share the file handles
    std::vector<GDAL_GCP> gcps_;
    OGRSpatialReference gcpSrs_;
};

class OrvuRasterBand final : public GDALPamRasterBand {
public:
    OrvuRasterBand(OrvuDataset* dataset, int band, GDALDataType type);
    CPLErr IReadBlock(int blockX, int blockY, void* data) override;
    GDALColorInterp GetColorInterpretation() override { return interpretation_; }
    void SetInterpretation(GDALColorInterp interpretation) { interpretation_ = interpretation; }

private:
    GDALColorInterp interpretation_ = GCI_GrayIndex;
};

#endif
