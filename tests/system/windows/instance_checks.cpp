// The instance exports as a host sees them right after loading the DLL.
#include <string>

#include "smoke_support.h"

namespace {

void CheckTitleList(const OrvuPlugin& e, const SmokePlatform& p) {
    uint32_t count = 0;
    char16_t** titles = nullptr;
    int32_t result = e.instanceTitleListGet(&count, &titles);
    SmokeExpect(result == 0, "orvuInstanceTitleListGet returns 0, got " + std::to_string(result));
    if (!SmokeExpect(count == 2 && titles != nullptr,
                     "title list has 2 entries, got " + std::to_string(count))) {
        return;
    }
    SmokeExpect(SmokeNarrow(titles[0]) == "ALOS AVNIR",
                "title 0 is \"ALOS AVNIR\", got \"" + SmokeNarrow(titles[0]) + "\"");
    SmokeExpect(SmokeNarrow(titles[1]) == "ALOS PRISM",
                "title 1 is \"ALOS PRISM\", got \"" + SmokeNarrow(titles[1]) + "\"");
    for (uint32_t i = 0; i < count; ++i) p.hostFree(titles[i]);
    p.hostFree(titles);
}

void CheckQuery(const OrvuPlugin& e, const SmokePlatform& p) {
    char16_t* first = nullptr;
    char16_t* returned = e.queryDLLInstance(&first);
    char16_t* second = nullptr;
    e.queryDLLInstance(&second);
    SmokeExpect(SmokeNarrow(first) == "ALOS AVNIR",
                "instance after load is \"ALOS AVNIR\", got \"" + SmokeNarrow(first) + "\"");
    SmokeExpect(returned == first, "orvuQueryDLLInstance returns the text it stores");
    SmokeExpect(SmokeNarrow(second) == "ALOS AVNIR", "second query gives the same title");
    SmokeExpect(first != nullptr && first != second, "two queries give distinct copies");
    p.hostFree(first);
    p.hostFree(second);
}

}  // namespace

void CheckInstanceExports(const OrvuPlugin& exports, const SmokePlatform& platform) {
    // The query comes first: it must see the instance exactly as loading left it.
    CheckQuery(exports, platform);
    CheckTitleList(exports, platform);
    SmokeExpect(exports.instanceSupportsUnicode() == 1, "orvuInstanceSupportsUnicode returns 1");
}
