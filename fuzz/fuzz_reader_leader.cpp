// The CEOS reader with the leader file taken from the input.
#include <cstddef>
#include <cstdint>

#include "reader_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::RunReaderWithFile("LED-", data, size);
    return 0;
}
