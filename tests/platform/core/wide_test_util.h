// Helpers for tests of host-heap wide texts.
#ifndef ORVU_TESTS_CORE_WIDE_TEST_UTIL_H
#define ORVU_TESTS_CORE_WIDE_TEST_UTIL_H

#include <string>

#include "host/host_core.h"

// Copies a host-heap text and releases it; "<null>" stands for null.
inline std::u16string Take(char16_t* text) {
    if (text == nullptr) return u"<null>";
    std::u16string copy(text);
    HostFree(text);
    return copy;
}

#endif
