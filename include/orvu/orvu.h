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

/* Writes 2 to *count and a new array of the two instance titles ("ALOS
 * AVNIR", "ALOS PRISM") to *titles; returns 0. The host owns the array and
 * each title: HostFree every title, then the array. */
ORVU_EXPORT int32_t orvuInstanceTitleListGet(uint32_t* count, char16_t*** titles);
/* Writes a new copy of the current instance's title (that of the scene
 * extracted last; "ALOS AVNIR" before any) to *title and returns that same
 * block, which the host releases once with HostFree. */
ORVU_EXPORT char16_t* orvuQueryDLLInstance(char16_t** title);
/* Returns 1: every text crossing the interface is char16_t wide text. */
ORVU_EXPORT int32_t orvuInstanceSupportsUnicode(void);

/* Takes a file path and the folder of its siblings (or null); returns 1 when
 * it is the volume file of a readable dataset (its image files all there),
 * else 0, and writes the same to *flag. Hands out nothing. */
ORVU_EXPORT int32_t orvuIsFileValid(const char16_t* path, const char16_t* dir, int32_t* flag);
/* Takes an image or volume file path and the siblings' folder (or null);
 * returns a new NameList of the VOL, LED, TRL and SUP paths, in that order,
 * or null when one is missing; *flag is 1 with a list, else 0. The host
 * releases the list with NameListFree. */
ORVU_EXPORT NameList* orvuIdentifySupportFiles(const char16_t* path, const char16_t* dir,
                                               int32_t* flag);

/* Takes the host's dataset record (the volume and support paths; the second
 * argument is not read) and returns a new SensorMetaData, never null, even
 * when *error receives a report of what could not be read. The host owns
 * the record and the chain: orvuFreeSensorMetaData, ErrorDispose. */
ORVU_EXPORT SensorMetaData* orvuExtractSensorMetaData(const OrvuDataset* dataset, void* ignored,
                                                      HostError** error);
/* Releases a record of orvuExtractSensorMetaData and everything on it;
 * null is accepted. */
ORVU_EXPORT void orvuFreeSensorMetaData(SensorMetaData* metadata);

/* Takes an extracted record (which stays the host's) and a parameter record
 * to refresh, or null for a new one; sets *hostInt to 0 and *hostPointer to
 * null (both required); returns that record with the model's geometry and
 * orbit samples. The host releases it with ReleaseGenericParams. */
ORVU_EXPORT GenericPushbroomParams* orvuExtractGenericParams(const SensorMetaData* metadata,
                                                             GenericPushbroomParams* params,
                                                             void* hostArgument,
                                                             int32_t* hostInt,
                                                             void** hostPointer,
                                                             HostError** error);

/* Opens a metadata window on a deep copy of an extracted record and returns
 * 0; a failure comes only through *error (ErrorDispose). The window owns its
 * copy and releases it when closed; the host may free its record at once. */
ORVU_EXPORT int32_t orvuEditSensorMetaData(const SensorMetaData* metadata, void* unused,
                                           HostError** error);

#ifdef __cplusplus
}
#endif

ORVU_STATIC_ASSERT(offsetof(OrvuFileNames, supportPath) == 24, "support path at 24");
ORVU_STATIC_ASSERT(offsetof(OrvuDataset, files) == 8, "file names at 8");

#endif
