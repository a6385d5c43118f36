// The CEOS reader with the image file taken from the input.
#include <cstddef>
#include <cstdint>

#include "reader_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::RunReaderWithFile("IMG-", data, size);
    return 0;
}
