// orvu-host check --recursive DIR: every volume file under a directory
// tree, one line (or one JSON line) per dataset with its validity.
#ifndef ORVU_HOST_CHECK_RECURSIVE_H
#define ORVU_HOST_CHECK_RECURSIVE_H

#include <string>

#include "commands.h"
#include "batch/volume_search.h"

struct CheckTreeRequest {
    std::string directory;
    int maxDepth = 16;
    long maxEntries = 1000000;
    bool header = false;  // a first line naming the columns (text output only)
    int jobs = 0;         // datasets checked at once; 0: the cores available
};

constexpr int kMaxJobs = 256;

// The cores this process may run on (its affinity), at least 1.
int AvailableCores();

// Runs the batch check and sets options.exitCode: 0 when every dataset is
// valid and the whole tree was searched, 1 when one is not, none was found
// or the search stopped early, 2 when DIR is no folder.
void RunCheckRecursive(HostOptions& options, const CheckTreeRequest& request);

#endif
