// The plug-in loaded for the length of one command, unloaded on every path.
#ifndef ORVU_HOST_PLUGIN_SCOPE_H
#define ORVU_HOST_PLUGIN_SCOPE_H

#include "commands.h"

class PluginScope {
public:
    explicit PluginScope(HostOptions& options) : loaded_(LoadPluginOrReport(options, &plugin_)) {}
    ~PluginScope() { UnloadPlugin(&plugin_); }
    PluginScope(const PluginScope&) = delete;
    PluginScope& operator=(const PluginScope&) = delete;

    bool loaded() const { return loaded_; }
    const OrvuPlugin& plugin() const { return plugin_; }

private:
    OrvuPlugin plugin_;
    bool loaded_;
};

// Exit statuses: 0 success; 1 a negative answer or a report from the
// plug-in or the reader; 2 the host could not run the command at all.
enum HostExit { kExitOk = 0, kExitNegative = 1, kExitFailure = 2 };

// Prints "orvu-host: <reason>" on stderr and sets the failure status.
void FailCommand(HostOptions& options, const std::string& reason);

#endif
