// The module's dynamic symbol table holds exactly the checked-in exports.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "plugin/module_loader.h"
#include "plugin_exports.h"

namespace {

std::set<std::string> ExpectedExports() {
    std::set<std::string> names;
    std::ifstream in(ORVU_EXPORTS_FILE);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty()) names.insert(line);
    }
    return names;
}

// Every defined dynamic symbol of the library, whatever its kind.
std::set<std::string> DefinedSymbols(const std::string& library, bool* ok) {
    std::set<std::string> names;
    std::string command = "nm -D --defined-only '" + library + "'";
    FILE* pipe = popen(command.c_str(), "r");
    *ok = pipe != nullptr;
    if (pipe == nullptr) return names;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (fields >> address >> type >> name) names.insert(name);
    }
    *ok = pclose(pipe) == 0;
    return names;
}

TEST(Exports, DynamicSymbolsAreExactlyTheListedExports) {
    std::string library = ModulePath();
    ASSERT_FALSE(library.empty()) << "ORVU_BIN_DIR is not set";
    std::set<std::string> expected = ExpectedExports();
    ASSERT_EQ(expected.size(), 9u);
    bool ok = false;
    std::set<std::string> defined = DefinedSymbols(library, &ok);
    ASSERT_TRUE(ok) << "nm failed on " << library;
    EXPECT_EQ(defined, expected);
}

// The loader resolves what the module exports, no more and no less: both
// come from their own list, and this holds one against the other.
TEST(Exports, TheLoaderListsExactlyTheListedExports) {
    const std::set<std::string> expected = ExpectedExports();
    ASSERT_EQ(expected.size(), 9u);
    const std::set<std::string> loaded(std::begin(kPluginExportNames), std::end(kPluginExportNames));
    EXPECT_EQ(loaded.size(), kPluginExportCount);  // no name twice
    EXPECT_EQ(loaded, expected);
}

}  // namespace
