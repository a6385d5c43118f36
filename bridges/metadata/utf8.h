// A wide text of the records as UTF-8: "" for null, and what cannot be
// converted (an unpaired surrogate) replaced rather than the text lost.
#ifndef ORVU_BRIDGES_METADATA_UTF8_H
#define ORVU_BRIDGES_METADATA_UTF8_H

#include <string>

#include "core/native_file.h"

inline std::string Utf8Text(const char16_t* text) {
    return text == nullptr ? std::string() : WideToUtf8Replacing(text);
}

#endif
