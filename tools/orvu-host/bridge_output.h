// The one place the bridges write files, so that it can follow the host's
// safe output when that lands: the whole text to a temporary file beside
// the target, then renamed over it. A target that is a link or no regular
// file is refused.
#ifndef ORVU_HOST_BRIDGE_OUTPUT_H
#define ORVU_HOST_BRIDGE_OUTPUT_H

#include <string>

bool WriteBridgeFile(const std::string& path, const std::string& text, std::string* reason);

#endif
