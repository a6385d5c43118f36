// Runs the CEOS reader over the base dataset with one file replaced by the
// fuzz input: every operation, on records made by the module, then every
// release.
#ifndef ORVU_FUZZ_READER_RUN_H
#define ORVU_FUZZ_READER_RUN_H

#include <cstddef>
#include <cstdint>

namespace fuzz {

// prefix names the replaced file: "VOL-", "LED-", "IMG-", "TRL-", "SUP-";
// `without`, when given, names a file that is absent for the run.
void RunReaderWithFile(const char* prefix, const uint8_t* data, size_t size, const char* without = nullptr);

}  // namespace fuzz

#endif
