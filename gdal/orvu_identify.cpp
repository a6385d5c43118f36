// Identify: cheap and by bytes. A CEOS file of an ALOS set (the file
// descriptor record's type codes) under a member's name, or a folder; the
// plug-in's own recognition follows in Open.
#include <cpl_string.h>
#include "orvu_dataset.h"

namespace {

// Products are also found with their names in lower case.
bool StartsWith(const char* text, const char* prefix) { return STARTS_WITH_CI(text, prefix); }

// A CEOS file descriptor record: record number 1, then (subtype 1 ...) 0xC0
// 0x12 0x12 for the record type and subtypes 2 and 3.
bool CeosDescriptor(const GDALOpenInfo* info) {
    if (info->nHeaderBytes < 12 || info->pabyHeader == nullptr) return false;
    const GByte* h = info->pabyHeader;
    return h[0] == 0 && h[1] == 0 && h[2] == 0 && h[3] == 1 && h[5] == 0xC0 && h[6] == 0x12 && h[7] == 0x12;
}

}  // namespace

int OrvuDataset::Identify(GDALOpenInfo* info) {
    const char* name = CPLGetFilename(info->pszFilename);
    if (info->bIsDirectory) {
        char* reason = nullptr;
        char* volume = orvuBridgeVolumeOf(info->pszFilename, &reason);
        orvuBridgeFree(reason);
        const bool found = volume != nullptr && !EQUAL(volume, info->pszFilename);
        orvuBridgeFree(volume);
        return found ? TRUE : FALSE;
    }
    if (!StartsWith(name, "VOL-") && !StartsWith(name, "IMG-") && !StartsWith(name, "LED-")) return FALSE;
    return CeosDescriptor(info) ? TRUE : FALSE;
}
