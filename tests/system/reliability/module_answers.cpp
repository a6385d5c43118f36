#include "reliability/module_answers.h"

#include "host/host_core.h"
#include "orvu/orvu.h"
#include "reliability/reliability_dataset.h"

namespace reliability {

void AskSupportAndExtract(const std::u16string& volume, const std::u16string* support, Extraction* out) {
    NameList* list = orvuIdentifySupportFiles(volume.c_str(), nullptr, &out->supportFlag);
    if (list != nullptr) {
        for (int32_t i = 0; i < list->count; ++i) out->support.push_back(list->names[i]);
    }
    NameListFree(list, nullptr);
    const std::u16string named = support != nullptr       ? *support
                                 : out->support.empty() ? std::u16string()
                                                        : out->support.back();
    HostDataset host(volume, named);
    HostError* report = nullptr;
    SensorMetaData* m = orvuExtractSensorMetaData(&host.record, nullptr, &report);
    if (m != nullptr) {
        out->extracted = report == nullptr && m->sensorTypeName != nullptr;
        if (m->sourceFileName != nullptr) out->source = m->sourceFileName;
    }
    if (report != nullptr) out->reportLocation = report->location;
    orvuFreeSensorMetaData(m);
    ErrorDispose(&report);
}

}  // namespace reliability
