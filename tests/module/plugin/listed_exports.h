// The module's checked-in export list, cmake/orvu.exports.
#ifndef ORVU_TESTS_PLUGIN_LISTED_EXPORTS_H
#define ORVU_TESTS_PLUGIN_LISTED_EXPORTS_H

#include <set>
#include <string>

// The names of the list; empty when the file cannot be read.
std::set<std::string> ListedExports();

#endif
