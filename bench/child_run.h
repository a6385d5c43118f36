// One run of a child program with its standard output discarded: the wall
// time it took, its peak resident set and its wait status. The benchmarks
// that measure the host as a whole process share it.
#ifndef ORVU_BENCH_CHILD_RUN_H
#define ORVU_BENCH_CHILD_RUN_H

#include <string>
#include <vector>

struct Measured {
    double seconds = 0;
    long peakKiB = 0;
    int status = -1;
};

// argv[0] is the program's path.
Measured RunChild(const std::vector<std::string>& argv);

// Several children started together: the wall time until the last ends,
// the largest peak resident set, and the first wait status that is not a
// clean exit (else the last one's).
Measured RunChildren(const std::vector<std::vector<std::string>>& argvs);

#endif
