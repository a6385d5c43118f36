#include "plugin/listed_exports.h"

#include <fstream>

std::set<std::string> ListedExports() {
    std::set<std::string> names;
    std::ifstream in(ORVU_EXPORTS_FILE);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) names.insert(line);
    }
    return names;
}
