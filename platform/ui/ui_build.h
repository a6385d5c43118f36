// Turning a parsed script into live frames with bound commands.
#ifndef ORVU_PLATFORM_UI_BUILD_H
#define ORVU_PLATFORM_UI_BUILD_H

#include <memory>
#include <string>
#include <vector>

#include "ui/ui_model.h"

// Bounds the command table at 256 entries; every command the script names
// must be in the table. Null with a reason otherwise.
std::unique_ptr<UiScript> UiBuildScript(const std::vector<TgsNode>& frames,
                                        const UiCommand* commands,
                                        const std::u16string& fileName, std::string* reason);

// The part at a colon path below the script's frames; null when none.
UiPart* UiLookupPath(UiScript* script, const std::u16string& path);
// The part at a colon path below a part (path relative to it).
UiPart* UiLookupBelow(UiPart* part, const std::u16string& path);

#endif
