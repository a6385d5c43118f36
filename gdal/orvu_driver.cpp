// The plug-in entry point GDAL calls for gdal_ORVU: registers the driver.
#include <gdal_priv.h>
#include "orvu_dataset.h"

extern "C" void CPL_DLL GDALRegister_ORVU();

void GDALRegister_ORVU() {
    if (!GDAL_CHECK_VERSION("ORVU")) return;
    if (GDALGetDriverByName("ORVU") != nullptr) return;
    auto* driver = new GDALDriver();
    driver->SetDescription("ORVU");
    driver->SetMetadataItem(GDAL_DCAP_RASTER, "YES");
    driver->SetMetadataItem(GDAL_DMD_LONGNAME, "ALOS PRISM/AVNIR-2 Level 1B1 (orvu)");
    driver->SetMetadataItem(GDAL_DMD_HELPTOPIC, "docs/gdal.md");
    driver->SetMetadataItem(GDAL_DCAP_VIRTUALIO, "NO");
    driver->pfnIdentify = OrvuDataset::Identify;
    driver->pfnOpen = OrvuDataset::Open;
    GetGDALDriverManager()->RegisterDriver(driver);
}
