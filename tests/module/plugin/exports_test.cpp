// The module's dynamic symbol table holds exactly the checked-in exports.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "plugin/listed_exports.h"
#include "plugin/module_loader.h"

namespace {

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
    std::set<std::string> expected = ListedExports();
    ASSERT_EQ(expected.size(), 9u);
    bool ok = false;
    std::set<std::string> defined = DefinedSymbols(library, &ok);
    ASSERT_TRUE(ok) << "nm failed on " << library;
    EXPECT_EQ(defined, expected);
}

}  // namespace
