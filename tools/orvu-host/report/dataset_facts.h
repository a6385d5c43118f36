// What the report shows of the dataset beyond the plug-in's records, asked
// of one CeosReader: the image files one by one and everything the reader
// found wrong.
#ifndef ORVU_HOST_REPORT_DATASET_FACTS_H
#define ORVU_HOST_REPORT_DATASET_FACTS_H

#include <cstdint>
#include <string>
#include <vector>

struct ImageFileRow {
    std::string name;                 // UTF-8 file name, no folder
    long long bytes = -1;             // -1 when the size is unknown
    int64_t lines = 0, pixels = 0;
    int32_t ccd = 0, bitsPerPixel = 0;
    double firstLineSecondsOfDay = 0; // UTC time of day of the first line
};

struct DatasetFacts {
    std::vector<ImageFileRow> images;
    std::vector<std::string> readerProblems;  // in the order found
};

// The facts of the dataset of a volume file. False when no reader could
// be made.
bool ReadDatasetFacts(const std::u16string& volumePath, DatasetFacts* facts);

#endif
