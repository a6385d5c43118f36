// orvu-host explain, registered among the dataset commands.
#ifndef ORVU_HOST_EXPLAIN_COMMAND_H
#define ORVU_HOST_EXPLAIN_COMMAND_H

#include "commands.h"

void AddExplainCommand(CLI::App& app, HostOptions& options);

#endif
