// The whole export path on a generated dataset with the input spliced into
// one of its files. Input: byte 0 picks the file (low 7 bits) and whether
// the file ends after the splice (high bit); bytes 1..4 the offset, little
// endian, taken modulo the file's size + 1; the rest the replacement bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_dataset.h"
#include "host/host_core.h"
#include "host/orbit_math.h"
#include "orvu/orvu.h"
#include "ui/ui_host.h"

namespace {

void RunExports(const fuzz::BaseDataset& base) {
    const std::u16string volume = base.Wide(base.IndexOf("VOL-"));
    const std::u16string image = base.Wide(base.IndexOf("IMG-"));
    std::u16string support = base.Wide(base.IndexOf("SUP-"));

    int32_t flag = 0;
    (void)orvuIsFileValid(volume.c_str(), nullptr, &flag);
    NameList* list = orvuIdentifySupportFiles(volume.c_str(), nullptr, &flag);
    NameListFree(list, nullptr);
    list = orvuIdentifySupportFiles(image.c_str(), nullptr, &flag);
    NameListFree(list, nullptr);

    std::u16string volumeCopy = volume;
    OrvuFileNames names{};
    names.datasetPath = &volumeCopy[0];
    names.supportPath = &support[0];
    OrvuDataset dataset{};
    dataset.files = &names;
    HostError* report = nullptr;
    SensorMetaData* metadata = orvuExtractSensorMetaData(&dataset, nullptr, &report);
    ErrorDispose(&report);
    if (metadata == nullptr) return;

    int32_t hostInt = 0;
    void* hostPointer = nullptr;
    GenericPushbroomParams* params =
        orvuExtractGenericParams(metadata, nullptr, nullptr, &hostInt, &hostPointer, &report);
    ReleaseGenericParams(params);
    ErrorDispose(&report);

    (void)orvuEditSensorMetaData(metadata, nullptr, &report);
    ErrorDispose(&report);
    orvuFreeSensorMetaData(metadata);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        UiHostStart(UiHostMode::None);
        return true;
    }();
    (void)started;
    const fuzz::BaseDataset& base = fuzz::BaseDataset::Get();
    if (size < 5) {
        RunExports(base);
        return 0;
    }
    const int index = (data[0] & 0x7f) % base.FileCount();
    const bool truncate = (data[0] & 0x80) != 0;
    const uint32_t raw = uint32_t{data[1]} | (uint32_t{data[2]} << 8) | (uint32_t{data[3]} << 16) |
                         (uint32_t{data[4]} << 24);
    const size_t offset = raw % (base.PristineSize(index) + 1);
    base.Splice(index, offset, data + 5, size - 5, truncate);
    RunExports(base);
    UiHostReset();
    base.Restore(index);
    return 0;
}
