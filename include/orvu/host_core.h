/* HostCore, the host platform's core services: heap, wide text, paths,
 * name lists, file tests and error reports. The plug-in uses them, and a
 * host releases with them what the plug-in hands out (see ownership.md):
 * HostFree, NameListFree, ErrorDispose. Wide text is char16_t,
 * zero-terminated. Plain C; link with orvuplatform. */
#ifndef ORVU_PUBLIC_HOST_CORE_H
#define ORVU_PUBLIC_HOST_CORE_H

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#include "orvu/platform_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One link of an error chain. The report owns its texts and its cause. */
typedef struct HostError {
    char16_t* operation;
    int32_t location;
    int32_t severity;
    struct HostError* cause;
    char16_t* message;
} HostError;

/* A counted list of owned texts. */
typedef struct NameList {
    int32_t count;
    int32_t capacity;
    char16_t** names;
} NameList;

/* Zeroed block of count * size bytes; null when memory is exhausted or the
 * product overflows. */
ORVU_PLATFORM_API void* HostAlloc(size_t count, size_t size);
/* Releases any HostCore block, text or list block; null is ignored. */
ORVU_PLATFORM_API void HostFree(void* block);

ORVU_PLATFORM_API char16_t* WideDup(const char16_t* text);
/* printf-like: %s wide text, %d int32, %lf double, %% a percent sign. */
ORVU_PLATFORM_API char16_t* WideFormat(const char16_t* format, HostError** error, ...);
ORVU_PLATFORM_API int32_t WideLength(const char16_t* text);
ORVU_PLATFORM_API int32_t WideEqualNoCase(const char16_t* a, const char16_t* b);
ORVU_PLATFORM_API int32_t WidePrefixEqualNoCase(const char16_t* a, const char16_t* b, int32_t n);
ORVU_PLATFORM_API int32_t WideContainsNoCase(const char16_t* text, const char16_t* part);

/* Capacities are in characters, terminator included; results are always
 * terminated and cut to fit. */
ORVU_PLATFORM_API void PathDirectory(const char16_t* path, char16_t* buffer, int32_t capacity);
ORVU_PLATFORM_API void PathStem(const char16_t* path, char16_t* buffer, int32_t capacity);
ORVU_PLATFORM_API void PathFileName(const char16_t* path, char16_t* buffer, int32_t capacity);
ORVU_PLATFORM_API void PathExtension(const char16_t* path, char16_t* buffer, int32_t capacity);

ORVU_PLATFORM_API NameList* NameListAppend(NameList* list, const char16_t* text,
                                           HostError** error);
ORVU_PLATFORM_API void NameListFree(NameList* list, HostError** error);

ORVU_PLATFORM_API int32_t PathExists(const char16_t* path, HostError** error);
/* The path of the file that PathExists finds, as the file system spells it:
 * a copy of path when a file has exactly that name, else (where names tell
 * letter case apart) the one whose name differs in letter case only; null
 * when there is none (no report), or on exhausted memory (a report chained
 * onto the holder's). Released with HostFree. */
ORVU_PLATFORM_API char16_t* PathAsOnDisk(const char16_t* path, HostError** error);
/* Full paths of the entries of directory whose names match pattern (a
 * trailing '*' wildcard, letter case ignored), sorted; null when none. */
ORVU_PLATFORM_API NameList* ListFilesMatching(const char16_t* directory, const char16_t* pattern);

ORVU_PLATFORM_API HostError* ErrorNew(const char16_t* operation, int32_t location,
                                      int32_t severity, HostError* cause,
                                      const char16_t* message);
ORVU_PLATFORM_API void ErrorShow(const HostError* report);
ORVU_PLATFORM_API void ErrorDispose(HostError** holder);

#ifdef __cplusplus
}
#endif

#endif
