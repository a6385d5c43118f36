// The fields of check --recursive as they are written: tab-separated lines
// whose fields are escaped (TsvField in terminal_text.h), and JSON members
// for names that may not be UTF-8.
#ifndef ORVU_HOST_CHECK_FIELDS_H
#define ORVU_HOST_CHECK_FIELDS_H

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// The fields joined by tabs, each escaped; "-" stands for an empty field
// (a field that is a lone "-" is written "\x2d", so the two stay apart).
std::string TsvLine(const std::vector<std::string>& fields);

// Adds name: the text (or null when empty). A text that is not UTF-8 goes
// in with U+FFFD for each stray byte, and beside it nameBytes holds the
// exact bytes in base64 (RFC 4648, with padding), so nothing is lost.
void AddTextMember(nlohmann::ordered_json& object, const std::string& name,
                   const std::string& bytes);

// RFC 4648 base64 with padding.
std::string Base64(const std::string& bytes);

#endif
