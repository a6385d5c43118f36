// What the module's exports answer for one volume path, for the path tests
// of both builds (they link the module's code; reliability_dataset.cpp does
// not need it).
#ifndef ORVU_TESTS_RELIABILITY_MODULE_ANSWERS_H
#define ORVU_TESTS_RELIABILITY_MODULE_ANSWERS_H

#include <cstdint>
#include <string>
#include <vector>

namespace reliability {

// What the module's support list and extraction say of one volume path.
struct Extraction {
    std::vector<std::u16string> support;  // empty: null list
    int32_t supportFlag = -1;
    bool extracted = false;  // a record with a sensor title and no report
    int32_t reportLocation = 0;
    std::u16string source;  // the record's source file name
};
// Asks for the support list, then extracts with the host's record naming
// the volume and support, or, when support is null, the list's last name.
void AskSupportAndExtract(const std::u16string& volume, const std::u16string* support, Extraction* out);

}  // namespace reliability

#endif
