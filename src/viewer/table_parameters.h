// The parameter lists of the two node tables, at the build and at loading.
#ifndef ORVU_VIEWER_TABLE_PARAMETERS_H
#define ORVU_VIEWER_TABLE_PARAMETERS_H

#include "host/host_ui.h"
#include "orvu/records.h"

void SetEphemerisTableAtBuild(UiPart* table, HostError** error);
void SetEphemerisTableAtLoad(UiPart* table, int32_t rowCount, NodeList* nodes, HostError** error);
// The attitude lists differ between build and loading only in these three.
void SetAttitudeTable(UiPart* table, int32_t rowCount, NodeList* nodes, const char16_t* format,
                      const char16_t* lastFormat, HostError** error);

#endif
