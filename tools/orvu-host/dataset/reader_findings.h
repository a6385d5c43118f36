// What the CEOS reader itself finds in a dataset, asked directly: the
// reason behind a plug-in's terse report ("SUP-...: file is missing").
#ifndef ORVU_HOST_READER_FINDINGS_H
#define ORVU_HOST_READER_FINDINGS_H

#include <cstdint>
#include <string>
#include <vector>

#include "bridges/metadata/record_sources.h"

struct ReaderFindings {
    std::string problem;  // the first; empty when the reader found none
    std::vector<std::string> problems;  // every one, in the order found
    std::vector<std::string> refusals;  // those of them that refuse the set (check says invalid)
    std::vector<std::string> modelRefusals;  // those that refuse the model too
    int32_t imageFileCount = 0;
    int32_t minCcdNumber = 0;
    int32_t ephemerisCount = 0;
    int32_t attitudeCount = 0;
    RecordSources sources;  // where each supplementary part came from
};

// Runs every reader operation in the order extraction uses them; false
// only when the host heap is exhausted.
bool InspectWithReader(const std::u16string& path, ReaderFindings* findings);

// The one reason to give first: the folder's image-file count against the
// volume's (recognition's cause), else the first problem that refuses the
// model, else the first problem; "" when there is none.
std::string FirstCause(const std::string& path, const ReaderFindings& findings);

// FirstCause for a UTF-8 path, read afresh; "" when the reader finds none.
std::string ReaderProblem(const std::string& path);

#endif
