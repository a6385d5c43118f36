// The CEOS reader with the leader taken from the input and no SUP file, so
// that the supplementary records are derived from whatever the leader says.
#include <cstddef>
#include <cstdint>

#include "reader_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::RunReaderWithFile("LED-", data, size, "SUP-");
    return 0;
}
