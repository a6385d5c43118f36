// The record of one metadata window and the operations of its life: the
// form build, the cell getters, create/release, the close handler, the
// header step and the loading of the four groups.
#ifndef ORVU_VIEWER_SENSOR_INFO_H
#define ORVU_VIEWER_SENSOR_INFO_H

#include <cstdint>

#include "host/host_ui.h"
#include "orvu/records.h"

struct SensorInfo {
    char16_t* title;
    int32_t instanceIndex;
    char16_t* fileName;
    UiPart* frame;
    // Frame and header
    UiPart* sourceFileName;
    UiPart* supFileName;
    UiPart* sensorTypeName;
    UiPart* propSheet;
    // Support group
    UiPart* observationMode;
    UiPart* imageDescriptor;
    UiPart* numRows;
    UiPart* numColumns;
    UiPart* bitsPerPixel;
    UiPart* satId;
    UiPart* firstLineUtc;
    UiPart* firstLineUtcDate;
    UiPart* firstLineUtcTime;
    UiPart* scanLineInterval;
    // Scene group
    UiPart* sceneId;
    UiPart* sunElevation;
    UiPart* sunAzimuth;
    UiPart* sweepStartUtcDate;
    UiPart* sweepStartUtcTime;
    UiPart* sceneCenterUtcDate;
    UiPart* sceneCenterUtcTime;
    UiPart* sceneCenterLon;
    UiPart* sceneCenterLat;
    UiPart* ulLon;
    UiPart* ulLat;
    UiPart* urLon;
    UiPart* urLat;
    UiPart* lrLon;
    UiPart* lrLat;
    UiPart* llLon;
    UiPart* llLat;
    // Ephemeris group
    UiPart* ephStartUtcDate;
    UiPart* ephStartUtcTime;
    UiPart* numPointEph;
    UiPart* timeIntervalEph;
    UiPart* ephemerisTable;
    // Attitude group
    UiPart* attStartUtcDate;
    UiPart* attStartUtcTime;
    UiPart* numPointAtt;
    UiPart* timeIntervalAtt;
    UiPart* attitudeTable;
    int32_t shown;
    SensorMetaData* metaData;
};

// Form (sensor_gui.cpp, cell_getters.cpp)
void GetSensorGUI(SensorInfo* record, HostError** error);
int32_t GetEphemerisCellValue(void* cellInfo, int32_t row, uint32_t column, double* value);
int32_t GetAttitudeCellValue(void* cellInfo, int32_t row, uint32_t column, double* value);
int32_t IgnoreCellValue(void* cellInfo, int32_t row, uint32_t column, double* value);

// Window (sensor_info.cpp, property_values.cpp)
SensorInfo* SensorInfoCreate(int32_t instanceIndex, const char16_t* sourceFileName,
                             HostError** error);
void SensorInfoRelease(SensorInfo* record);
int32_t ClosePropFrame(void* unused1, void* context, void* unused2, void* unused3,
                       HostError** error);
void SetPropertyPartValues(SensorInfo* record, HostError** error);

// Loading (load_groups.cpp)
void LoadMetaDataIntoEditor(SensorInfo* record, HostError** error);
void LoadSupportGroup(SensorInfo* record, HostError** error);
void LoadSceneGroup(SensorInfo* record, HostError** error);
void LoadEphemerisGroup(SensorInfo* record, HostError** error);
void LoadAttitudeGroup(SensorInfo* record, HostError** error);

#endif
