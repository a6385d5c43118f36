// The host application's side of the toolkit: which user interface runs,
// the renderers of shown frames, and read access to parts for tests and
// tools. The module never uses this header.
#ifndef ORVU_PLATFORM_UI_HOST_H
#define ORVU_PLATFORM_UI_HOST_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "host/host_ui.h"

enum class UiHostMode {
    None,      // no user interface: UiRoot() is null
    Terminal,  // interactive view on a terminal
    Html,      // shown frames are written to one page
    Print,     // shown frames are printed once and closed
};

ORVU_PLATFORM_API void UiHostStart(UiHostMode mode);
ORVU_PLATFORM_API UiHostMode UiHostCurrentMode();
// Discards every frame and script without firing any command.
ORVU_PLATFORM_API void UiHostReset();

// Renderers. The terminal loop returns once every shown frame is closed
// (false with a reason when the terminal cannot be used). Print writes each
// shown frame once, then fires its close command.
ORVU_PLATFORM_API bool UiHostRunTerminal(std::string* reason);
ORVU_PLATFORM_API bool UiHostWriteHtml(const std::string& path, std::string* reason);
ORVU_PLATFORM_API std::string UiHostHtmlPage();
// The same page written to the file as it is laid out; false when a write failed.
ORVU_PLATFORM_API bool UiHostWriteHtmlPage(std::FILE* file);
// The pieces of that page for a host that embeds the frames in a page of
// its own: the style sheet, and the frames' sections (the page's body)
// written to the file as they are laid out, never held whole; false when a
// write failed.
ORVU_PLATFORM_API std::string UiHostHtmlStyle();
ORVU_PLATFORM_API bool UiHostWriteHtmlFrames(std::FILE* file);
ORVU_PLATFORM_API void UiHostPrint(std::FILE* out);
// Text lines of one frame as the print and terminal views lay it out.
ORVU_PLATFORM_API std::string UiHostFrameText(UiPart* frame);

// Fires the frame's close command as the user would (no-op when the frame
// is not live); afterwards the toolkit forgets the frame's context.
ORVU_PLATFORM_API bool UiHostFireClose(UiPart* frame);
// Fires the command of a button part.
ORVU_PLATFORM_API bool UiHostPressButton(UiPart* button);

ORVU_PLATFORM_API int UiHostShownFrameCount();
ORVU_PLATFORM_API UiPart* UiHostShownFrame(int index);
ORVU_PLATFORM_API int UiHostLiveFrameCount();
ORVU_PLATFORM_API bool UiHostIsLive(const UiPart* part);
// A part by colon path below a frame ("scenegroup:sceneId"); null if none.
ORVU_PLATFORM_API UiPart* UiHostFindInFrame(UiPart* frame, const std::string& path);

// Inspection. Texts are UTF-8.
ORVU_PLATFORM_API std::string UiHostFrameTitle(const UiPart* frame);
ORVU_PLATFORM_API void* UiHostFrameContext(const UiPart* frame);
// A text part's text or a number part's number as shown; "" when unset.
ORVU_PLATFORM_API std::string UiHostValueText(const UiPart* part);
// True when a number part holds a number.
ORVU_PLATFORM_API bool UiHostNumber(const UiPart* part, double* value);
// -1 when the part is not an installed table.
ORVU_PLATFORM_API int32_t UiHostRowCount(const UiPart* table);
ORVU_PLATFORM_API int32_t UiHostColumnCount(const UiPart* table);
// Calls the column's getcellvalue with its cellinfo; -1 without a getter.
ORVU_PLATFORM_API int32_t UiHostReadCell(const UiPart* table, int32_t row, int32_t column,
                                         double* value);
// The cell as shown: "" when the getter answers 0.
ORVU_PLATFORM_API std::string UiHostCellText(const UiPart* table, int32_t row, int32_t column);

struct UiHostTableParams {
    std::string rowTitle, font, info;
    int32_t rowCount = 0, columnCount = 0, verticalScrollbar = 0, horizontalScrollbar = 0;
};
struct UiHostColumnParams {
    std::string title, type, format;
    int32_t width = 0, editFlag = 0;
    UiCellCallback getCell = nullptr, putCell = nullptr;
    void* cellInfo = nullptr;
};
// False when the part is not an installed table (or the column is unset).
ORVU_PLATFORM_API bool UiHostTableParameters(const UiPart* table, UiHostTableParams* out);
ORVU_PLATFORM_API bool UiHostColumnParameters(const UiPart* table, int32_t column,
                                              UiHostColumnParams* out);

#endif
