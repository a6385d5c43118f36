// What the CEOS reader itself finds in a dataset, asked directly: the
// reason behind a plug-in's terse report ("SUP-...: file is missing").
#ifndef ORVU_HOST_READER_FINDINGS_H
#define ORVU_HOST_READER_FINDINGS_H

#include <cstdint>
#include <string>
#include <vector>

#include "dataset/record_sources.h"

struct ReaderFindings {
    std::string problem;  // the first; empty when the reader found none
    std::vector<std::string> problems;  // every one, in the order found
    int32_t imageFileCount = 0;
    int32_t minCcdNumber = 0;
    int32_t ephemerisCount = 0;
    int32_t attitudeCount = 0;
    RecordSources sources;  // where each supplementary part came from
};

// Runs every reader operation in the order extraction uses them; false
// only when the host heap is exhausted.
bool InspectWithReader(const std::u16string& path, ReaderFindings* findings);

// The reader's problem for a UTF-8 path, "" when it finds none.
std::string ReaderProblem(const std::string& path);

#endif
