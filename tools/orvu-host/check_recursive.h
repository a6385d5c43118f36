// orvu-host check --recursive DIR: every volume file under a directory
// tree, one line (or one JSON line) per dataset with its validity.
#ifndef ORVU_HOST_CHECK_RECURSIVE_H
#define ORVU_HOST_CHECK_RECURSIVE_H

#include <string>

#include "commands.h"
#include "volume_search.h"

// Runs the batch check and sets options.exitCode: 0 when every dataset is
// valid, 1 when one is not or none was found, 2 when DIR is no folder.
void RunCheckRecursive(HostOptions& options, const std::string& directory, int maxDepth);

#endif
