// The scene's metadata as GDAL's tools look for it: the RPC domain from the
// fit, the IMAGERY domain, the plug-in's own values in the ORVU domain,
// and GCPs at the leader's corners and centre.
#include <cstdio>
#include <string>

#include <cpl_string.h>
#include "orvu_dataset.h"

namespace {

// "YYYY-MM-DD HH:MM:SS" as GDAL's readers give ACQUISITIONDATETIME, from
// our ISO 8601 text; empty when there is none.
std::string AcquisitionTime(const char* iso) {
    const std::string text = iso != nullptr ? iso : "";
    if (text.size() < 19 || text[10] != 'T') return std::string();
    return text.substr(0, 10) + " " + text.substr(11, 8);
}

}  // namespace

void OrvuDataset::AddMetadata() {
    const OrvuBridgeSceneInfo* info = orvuBridgeSceneInfo(scene_);
    SetMetadataItem("SATELLITEID", "ALOS", "IMAGERY");
    SetMetadataItem("SENSOR", info->isAvnir ? "AVNIR-2" : "PRISM", "IMAGERY");
    const std::string when = AcquisitionTime(info->centreUtc);
    if (!when.empty()) SetMetadataItem("ACQUISITIONDATETIME", when.c_str(), "IMAGERY");
    SetMetadataItem("SUN_ELEVATION", CPLSPrintf("%d", info->sunElevation), "IMAGERY");
    SetMetadataItem("SUN_AZIMUTH", CPLSPrintf("%d", info->sunAzimuth), "IMAGERY");
    SetMetadataItem("SCENE_ID", info->sceneId, "IMAGERY");
}

void OrvuDataset::AddRpc() {
    OrvuRpc rpc;
    OrvuRpcFigures figures;
    char* reason = nullptr;
    const int status = orvuBridgeFitRpc(scene_, ORVU_BRIDGE_MIN_HEIGHT, ORVU_BRIDGE_MAX_HEIGHT, &rpc, &figures,
                                        &reason);
    if (status != ORVU_RPC_OK) {
        CPLError(CE_Warning, CPLE_AppDefined, "ORVU: no RPCs: %s", reason != nullptr ? reason : "no reason given");
        orvuBridgeFree(reason);
        return;
    }
    char** items = orvuBridgeRpcItems(&rpc);
    if (items != nullptr) SetMetadata(items, "RPC");
    orvuBridgeFreeList(items);
    rpcResiduals_[0] = CPLSPrintf("%.17g", figures.maxResidual);
    rpcResiduals_[1] = CPLSPrintf("%.17g", figures.rmsResidual);
}

bool OrvuDataset::IsOrvuDomain(const char* domain) const { return domain != nullptr && EQUAL(domain, "ORVU"); }

// Every line of `orvu-host metadata` (some 6,500 of them for a PRISM
// scene), then the fit's residuals: built on the first request, as most
// opens never ask.
char** OrvuDataset::OrvuDomain() {
    std::call_once(orvuBuilt_, [this] {
        for (const char* const* item = orvuBridgeSceneMetadata(scene_); item != nullptr && *item != nullptr; ++item)
            orvu_.AddString(*item);
        if (!rpcResiduals_[0].empty()) {
            orvu_.AddNameValue("RPC_MAX_RESIDUAL_PIXELS", rpcResiduals_[0].c_str());
            orvu_.AddNameValue("RPC_RMS_RESIDUAL_PIXELS", rpcResiduals_[1].c_str());
        }
    });
    return orvu_.List();
}

char** OrvuDataset::GetMetadataDomainList() {
    return BuildMetadataDomainList(GDALPamDataset::GetMetadataDomainList(), TRUE, "ORVU", nullptr);
}

char** OrvuDataset::GetMetadata(const char* domain) {
    return IsOrvuDomain(domain) ? OrvuDomain() : GDALPamDataset::GetMetadata(domain);
}

const char* OrvuDataset::GetMetadataItem(const char* name, const char* domain) {
    if (!IsOrvuDomain(domain)) return GDALPamDataset::GetMetadataItem(name, domain);
    return name != nullptr ? CSLFetchNameValue(OrvuDomain(), name) : nullptr;
}

// The leader's corners are those of the corner pixels' centres: GDAL's
// pixel (column + 0.5, row + 0.5).
void OrvuDataset::AddGcps() {
    const OrvuBridgeSceneInfo* info = orvuBridgeSceneInfo(scene_);
    const double right = info->columns - 0.5, bottom = info->rows - 0.5;
    const double pixel[5] = {0.5, right, right, 0.5, info->columns / 2.0};
    const double line[5] = {0.5, 0.5, bottom, bottom, info->rows / 2.0};
    const char* const ids[5] = {"UL", "UR", "LR", "LL", "CENTRE"};
    gcps_.resize(5);
    GDALInitGCPs(5, gcps_.data());
    for (int k = 0; k < 5; ++k) {
        GDAL_GCP& gcp = gcps_[static_cast<size_t>(k)];
        CPLFree(gcp.pszId);
        gcp.pszId = CPLStrdup(ids[k]);
        gcp.dfGCPPixel = pixel[k];
        gcp.dfGCPLine = line[k];
        gcp.dfGCPX = k < 4 ? info->cornerLongitude[k] : info->centreLongitude;
        gcp.dfGCPY = k < 4 ? info->cornerLatitude[k] : info->centreLatitude;
        gcp.dfGCPZ = 0.0;
    }
    gcpSrs_.importFromEPSG(4326);
    gcpSrs_.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
}

int OrvuDataset::GetGCPCount() { return static_cast<int>(gcps_.size()); }

const OGRSpatialReference* OrvuDataset::GetGCPSpatialRef() const { return gcps_.empty() ? nullptr : &gcpSrs_; }

const GDAL_GCP* OrvuDataset::GetGCPs() { return gcps_.empty() ? nullptr : gcps_.data(); }
