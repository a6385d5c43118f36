// Output helpers shared by the commands: wide text as UTF-8, reports on
// stderr, and JSON trees printed as JSON or as "path: value" lines.
#ifndef ORVU_HOST_TEXT_OUTPUT_H
#define ORVU_HOST_TEXT_OUTPUT_H

#include <iosfwd>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "host/host_core.h"

// UTF-8 of a wide text; "" for null, U+FFFD for an unpaired surrogate.
std::string Utf8(const char16_t* text);
// A wide text as JSON: a string, or null when absent.
nlohmann::ordered_json JsonText(const char16_t* text);

// Shows the chain one link per line on stderr and disposes of it.
void ShowAndDisposeReport(HostError** report);

// One "path: value" line per leaf; doubles in the shortest text that reads
// back to the same bits, texts made safe for a terminal (terminal_text.h).
void PrintFlat(std::ostream& out, const nlohmann::ordered_json& tree);
// The tree as indented JSON, doubles exact (see json_numbers.h).
void PrintJson(std::ostream& out, const nlohmann::ordered_json& tree);
// Either of the two, as --json asks.
void PrintTree(std::ostream& out, const nlohmann::ordered_json& tree, bool json);

#endif
