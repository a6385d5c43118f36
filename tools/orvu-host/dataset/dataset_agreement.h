// The model of a dataset, built through the plug-in as a host builds it,
// against the leader's geolocation: for the commands that otherwise only
// read (explain, check, check -r).
#ifndef ORVU_HOST_DATASET_AGREEMENT_H
#define ORVU_HOST_DATASET_AGREEMENT_H

#include <string>

#include "bridges/metadata/agreement_report.h"
#include "orvu/records.h"
#include "plugin_loader.h"

// Extracts the metadata and the parameters of the volume (UTF-8 path)
// without showing any report, and compares. Nothing compared (read false)
// when either step fails: the commands say why by their own routes.
LeaderAgreement DatasetAgreement(const OrvuPlugin& plugin, const std::string& volumePath);

// The same on metadata already extracted.
LeaderAgreement MetadataAgreement(const OrvuPlugin& plugin, const SensorMetaData* metadata,
                                  const std::u16string& volumePath);

#endif
