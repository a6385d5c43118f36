// The plug-in loaded for one command. It stays mapped until the process
// ends: an exception the plug-in lets through carries code of the library
// (its type's what() and destructor, and all of the C++ runtime when the
// library has its own copy), and main() tells it only after the command's
// frames, this scope among them, are gone. The unwinding cannot be seen
// from here, since the count of exceptions in flight belongs to the
// runtime that threw.
#ifndef ORVU_HOST_PLUGIN_SCOPE_H
#define ORVU_HOST_PLUGIN_SCOPE_H

#include "commands.h"

class PluginScope {
public:
    explicit PluginScope(HostOptions& options) : loaded_(LoadPluginOrReport(options, &plugin_)) {}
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
