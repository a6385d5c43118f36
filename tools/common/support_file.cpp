#include "support_file.h"

#include "host/host_core.h"

namespace {

// orvuIdentifySupportFiles lists the volume, leader, trailer and SUP file.
constexpr int32_t kSupportIndex = 3;

}  // namespace

std::u16string SupportFileOf(const OrvuPlugin& plugin, const std::u16string& volume) {
    int32_t flag = 0;
    NameList* list = plugin.identifySupportFiles(volume.c_str(), nullptr, &flag);
    std::u16string support = volume;
    if (list != nullptr && flag == 1 && list->count > kSupportIndex &&
        list->names[kSupportIndex] != nullptr) {
        support = list->names[kSupportIndex];
    }
    if (list != nullptr) {
        HostError* ignored = nullptr;
        NameListFree(list, &ignored);
        ErrorDispose(&ignored);
    }
    return support;
}
