/* The plug-in's interface for hosts: nine C functions, exported under
 * their plain names. Everything they hand out belongs to the host and is
 * released with HostFree / NameListFree / ErrorDispose (orvu/host_core.h),
 * orvuFreeSensorMetaData, or ReleaseGenericParams (orvu/orbit_math.h) of
 * the host platform. No function throws. */
#ifndef ORVU_ORVU_H
#define ORVU_ORVU_H

#include "orvu/generic_params.h"
#include "orvu/host_core.h"
#include "orvu/records.h"

#if defined(_WIN32)
#  if defined(ORVU_BUILDING_MODULE)
#    define ORVU_EXPORT __declspec(dllexport)
#  else
#    define ORVU_EXPORT __declspec(dllimport)
#  endif
#else
#  define ORVU_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The host's file-name block: the module reads the dataset path at offset 0
 * and the support file path at offset 24. */
typedef struct OrvuFileNames {
    char16_t* datasetPath;
    void* hostReserved1;
    void* hostReserved2;
    char16_t* supportPath;
} OrvuFileNames;

/* The host's dataset record: the module reads only `files` (offset 8). */
typedef struct OrvuDataset {
    void* hostReserved;
    OrvuFileNames* files;
} OrvuDataset;

ORVU_EXPORT int32_t orvuInstanceTitleListGet(uint32_t* count, char16_t*** titles);
ORVU_EXPORT char16_t* orvuQueryDLLInstance(char16_t** title);
ORVU_EXPORT int32_t orvuInstanceSupportsUnicode(void);

ORVU_EXPORT int32_t orvuIsFileValid(const char16_t* path, const char16_t* dir, int32_t* flag);
ORVU_EXPORT NameList* orvuIdentifySupportFiles(const char16_t* path, const char16_t* dir,
                                               int32_t* flag);

ORVU_EXPORT SensorMetaData* orvuExtractSensorMetaData(const OrvuDataset* dataset, void* ignored,
                                                      HostError** error);
ORVU_EXPORT void orvuFreeSensorMetaData(SensorMetaData* metadata);

ORVU_EXPORT GenericPushbroomParams* orvuExtractGenericParams(const SensorMetaData* metadata,
                                                             GenericPushbroomParams* params,
                                                             void* hostArgument,
                                                             int32_t* hostInt,
                                                             void** hostPointer,
                                                             HostError** error);

ORVU_EXPORT int32_t orvuEditSensorMetaData(const SensorMetaData* metadata, void* unused,
                                           HostError** error);

#ifdef __cplusplus
}
#endif

ORVU_STATIC_ASSERT(offsetof(OrvuFileNames, supportPath) == 24, "support path at 24");
ORVU_STATIC_ASSERT(offsetof(OrvuDataset, files) == 8, "file names at 8");

#endif
