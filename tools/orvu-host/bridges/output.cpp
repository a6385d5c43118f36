#include "bridges/output.h"

#include <iostream>

#include "output/safe_file.h"
#include "plugin_scope.h"

bool CheckBridgeTarget(const BridgeOutputs& outputs, const std::string& path, std::string* reason) {
    return CheckOutputTarget(OutputTarget{path, outputs.overwrite, outputs.inputs}, reason);
}

bool WriteBridgeFile(const BridgeOutputs& outputs, const std::string& path, const std::string& text,
                     std::string* reason) {
    if (path.empty()) {
        *reason = "no output path";
        return false;
    }
    return WriteOutputFile(OutputTarget{path, outputs.overwrite, outputs.inputs}, text, reason);
}

void RefuseBridge(HostOptions& options, const std::string& what, const std::string& reason) {
    std::cerr << "orvu-host: " << what << ": " << reason << '\n';
    options.exitCode = kExitNegative;
}
