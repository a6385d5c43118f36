// The one plug-in loader: the built module with every export in its slot,
// and each way a library fails to be the plug-in, with the reason a host
// shows and nothing left loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host_core.h"
#include "host/host_runner.h"
#include "plugin/module_loader.h"
#include "plugin_loader.h"

namespace {

// How many of the plug-in's slots are filled.
int FilledSlots(const OrvuPlugin& plugin) {
    int filled = 0;
#define ORVU_COUNT_SLOT(name, member) filled += plugin.member != nullptr;
    ORVU_PLUGIN_EXPORTS(ORVU_COUNT_SLOT)
#undef ORVU_COUNT_SLOT
    return filled;
}

// A plug-in record whose slots all point somewhere, as a caller's may
// before a load: a failed load must not leave any of them behind.
OrvuPlugin Stale() {
    static int somewhere = 0;
    OrvuPlugin plugin;
#define ORVU_STALE_SLOT(name, member) \
    plugin.member = reinterpret_cast<decltype(plugin.member)>(reinterpret_cast<void*>(&somewhere));
    ORVU_PLUGIN_EXPORTS(ORVU_STALE_SLOT)
#undef ORVU_STALE_SLOT
    plugin.handle = &somewhere;
    return plugin;
}

TEST(PluginLoader, TheBuiltModuleFillsEverySlotAndUnloadEmptiesThem) {
    OrvuPlugin plugin = Stale();
    std::string error;
    std::vector<std::string> missing{"left over"};
    ASSERT_TRUE(LoadPlugin(ModulePath(), &plugin, &error, &missing)) << error;
    EXPECT_EQ(FilledSlots(plugin), static_cast<int>(kPluginExportCount));
    EXPECT_NE(plugin.handle, nullptr);
    EXPECT_TRUE(missing.empty());
    // The slots call the module: its titles, released as a host releases them.
    EXPECT_EQ(plugin.instanceSupportsUnicode(), 1);
    uint32_t count = 0;
    char16_t** titles = nullptr;
    EXPECT_EQ(plugin.instanceTitleListGet(&count, &titles), 0);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(std::u16string(titles[1]), u"ALOS PRISM");
    for (uint32_t i = 0; i < count; ++i) HostFree(titles[i]);
    HostFree(titles);
    UnloadPlugin(&plugin);
    EXPECT_EQ(FilledSlots(plugin), 0);
    EXPECT_EQ(plugin.handle, nullptr);
    UnloadPlugin(&plugin);  // an empty one is ignored
}

struct FailCase {
    const char* what;
    std::string path;
    std::string error;  // exact, or its beginning when prefixOnly
    bool prefixOnly;
    std::vector<std::string> missing;
};

TEST(PluginLoader, EachFailureGivesItsReasonAndLeavesNothingLoaded) {
    const std::string module = ModulePath();
    const std::string script = BinDir() + "/orvu.tgs";
    const std::string partial = ORVU_PARTIAL_PLUGIN;
    const FailCase cases[] = {
        {"no such file", "/nonexistent/liborvu.so", "cannot load plug-in /nonexistent/liborvu.so: ",
         true, {}},
        {"not a library", script, "cannot load plug-in " + script + ": ", true, {}},
        // The name up to the NUL is the real module: it must not be loaded
        // in place of the path given.
        {"NUL inside the path", module + std::string(1, '\0') + ".other",
         "cannot load plug-in " + module + ": path holds a NUL byte", false, {}},
#ifdef _WIN32
        // Windows converts the path first, and refuses what is not UTF-8.
        {"overlong form", "C:\\\xC0\xAForvu.dll",
         "cannot load plug-in C:\\\xC0\xAForvu.dll: path is not valid UTF-8", false, {}},
        {"encoded surrogate", "C:\\\xED\xA0\x80orvu.dll",
         "cannot load plug-in C:\\\xED\xA0\x80orvu.dll: path is not valid UTF-8", false, {}},
#endif
        {"an export missing", partial,
         "plug-in " + partial + " lacks the export orvuEditSensorMetaData", false,
         {"orvuEditSensorMetaData"}},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.what);
        OrvuPlugin plugin = Stale();
        std::string error;
        std::vector<std::string> missing{"left over"};
        EXPECT_FALSE(LoadPlugin(c.path, &plugin, &error, &missing));
        if (c.prefixOnly) {
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
            EXPECT_GT(error.size(), c.error.size()) << "no reason after the path";
        } else {
            EXPECT_EQ(error, c.error);
        }
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_EQ(missing, c.missing);
        EXPECT_EQ(FilledSlots(plugin), 0);
        EXPECT_EQ(plugin.handle, nullptr);
    }
}

}  // namespace
