// Where the bridges write: through the host's safe output (temporary file
// and rename; inputs, links and devices refused unless --overwrite).
#ifndef ORVU_HOST_BRIDGE_OUTPUT_H
#define ORVU_HOST_BRIDGE_OUTPUT_H

#include <string>
#include <vector>

#include "commands.h"

struct BridgeOutputs {
    bool overwrite = false;           // --overwrite
    std::vector<std::string> inputs;  // the dataset's files and the plug-in
};

// Checks a target before the work is done; false with a reason.
bool CheckBridgeTarget(const BridgeOutputs& outputs, const std::string& path, std::string* reason);

bool WriteBridgeFile(const BridgeOutputs& outputs, const std::string& path, const std::string& text,
                     std::string* reason);

// Prints "orvu-host: <what>: <reason>" and sets the exit status for a
// dataset that cannot be bridged (1).
void RefuseBridge(HostOptions& options, const std::string& what, const std::string& reason);

#endif
