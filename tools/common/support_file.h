// The supplementary file that goes with a volume, as the plug-in names it:
// the host hands that path to extraction beside the volume's.
#ifndef ORVU_TOOLS_COMMON_SUPPORT_FILE_H
#define ORVU_TOOLS_COMMON_SUPPORT_FILE_H

#include <string>

#include "plugin_exports.h"

// The SUP path from orvuIdentifySupportFiles, spelled as on disk; the
// volume path itself when the plug-in names no support files, so that
// extraction reports the missing file rather than reading another.
std::u16string SupportFileOf(const OrvuPlugin& plugin, const std::u16string& volume);

#endif
