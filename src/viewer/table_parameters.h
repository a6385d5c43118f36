// The parameter lists of the two node tables, at the build and at loading.
#ifndef ORVU_VIEWER_TABLE_PARAMETERS_H
#define ORVU_VIEWER_TABLE_PARAMETERS_H

#include "host/host_ui.h"
#include "orvu/records.h"

void SetEphemerisTableAtBuild(UiPart* table, HostError** error);
void SetEphemerisTableAtLoad(UiPart* table, int32_t rowCount, NodeList* nodes, HostError** error);
void SetAttitudeTableAtBuild(UiPart* table, HostError** error);
void SetAttitudeTableAtLoad(UiPart* table, int32_t rowCount, NodeList* nodes, HostError** error);

#endif
