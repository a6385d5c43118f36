/* HostUi: frames built from TGS scripts, parts found by colon paths,
 * part values, cell-array tables read through module callbacks, and named
 * commands bound to module handlers. Handles are opaque. */
#ifndef ORVU_HOST_UI_H
#define ORVU_HOST_UI_H

#include <stdint.h>

#include "host/host_core.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct UiPart UiPart;       /* frames are parts too */
typedef struct UiScript UiScript;

typedef struct UiRootRecord {
    UiPart* parent;                 /* parent handle for UiParseScript */
} UiRootRecord;

/* (ignored, context set by UiSetContext, ignored, ignored, error holder) */
typedef int32_t (*UiCommandHandler)(void* unused1, void* context, void* unused2, void* unused3,
                                    HostError** error);
/* (cell info, row, column, value): 0 when the cell info is null, else 1 */
typedef int32_t (*UiCellCallback)(void* cellInfo, int32_t row, uint32_t column, double* value);

typedef struct UiCommand {
    const char16_t* name;
    UiCommandHandler handler;
} UiCommand;                        /* a table ends with {null, null} */

ORVU_PLATFORM_API UiRootRecord* UiRoot(void);
/* Parses fileName, looked up beside the module that calls. */
ORVU_PLATFORM_API UiScript* UiParseScript(void* reserved, const char16_t* fileName,
                                          UiPart* parent, HostError** error, int32_t flags,
                                          const UiCommand* commands, void* reserved2);
ORVU_PLATFORM_API UiPart* UiFindPart(UiScript* script, const char16_t* path, HostError** error);
ORVU_PLATFORM_API void UiSetContext(UiPart* frame, void* context, HostError** error);
ORVU_PLATFORM_API void UiInstallCellArray(UiPart* part);
/* Key/value pairs closed by an empty key. Keys are const char16_t*; values
 * are int32_t, const char16_t*, UiCellCallback or void* as the key demands. */
ORVU_PLATFORM_API void UiSetParameters(UiPart* part, HostError** error, ...);
ORVU_PLATFORM_API void UiSetText(UiPart* part, const char16_t* text, HostError** error);
ORVU_PLATFORM_API void UiSetNumber(UiPart* part, double value, HostError** error);
ORVU_PLATFORM_API void UiSetFrameTitle(UiPart* frame, const char16_t* title, HostError** error);
ORVU_PLATFORM_API void UiShowFrame(UiPart* frame, HostError** error);
ORVU_PLATFORM_API void UiRemoveFrame(UiPart* frame, HostError** error);
/* Removes every frame of the script that is still there, shown or not, and
 * the script with them; its handles are no longer live afterwards. */
ORVU_PLATFORM_API void UiReleaseScript(UiScript* script, HostError** error);

#ifdef __cplusplus
}
#endif

#endif
