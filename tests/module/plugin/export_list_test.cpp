// The loader resolves what the module exports, no more and no less: each
// comes from a list of its own, and this holds one against the other.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

#include "plugin/listed_exports.h"
#include "plugin_exports.h"

namespace {

TEST(Exports, TheLoaderListsExactlyTheListedExports) {
    const std::set<std::string> expected = ListedExports();
    ASSERT_EQ(expected.size(), 9u) << "cannot read " << ORVU_EXPORTS_FILE;
    const std::set<std::string> loaded(std::begin(kPluginExportNames), std::end(kPluginExportNames));
    EXPECT_EQ(loaded.size(), kPluginExportCount);  // no name twice
    EXPECT_EQ(loaded, expected);
}

}  // namespace
