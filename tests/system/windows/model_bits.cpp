// Extraction and model assembly on one dataset, printed so that two builds
// can be compared line by line: one line per value, "name value", every
// double as the hexadecimal of its 64-bit pattern. A NaN prints as "NaN":
// the native host writes NaN into JSON as that text, without its payload.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "smoke_support.h"

namespace {

void PrintBits(const std::string& name, double value) {
    if (std::isnan(value)) {
        std::printf("%s NaN\n", name.c_str());
        return;
    }
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::printf("%s %016" PRIx64 "\n", name.c_str(), bits);
}

void PrintArray(const char* name, const double* values, int count) {
    for (int i = 0; i < count; ++i) PrintBits(std::string(name) + "[" + std::to_string(i) + "]", values[i]);
}

void PrintSample(int index, const OrbitSample& s) {
    const double values[10] = {s.time, s.x, s.y, s.z, s.vx, s.vy, s.vz, s.omega, s.phi, s.kappa};
    static const char* const names[10] = {"time", "x",  "y",     "z",   "vx",
                                          "vy",   "vz", "omega", "phi", "kappa"};
    for (int k = 0; k < 10; ++k) {
        PrintBits("samples[" + std::to_string(index) + "]." + names[k], values[k]);
    }
}

void PrintParams(const GenericPushbroomParams& g) {
    std::printf("dateText %s\n", SmokeNarrow(g.dateText).c_str());
    std::printf("numColumns %d\nnumRows %d\nsampleCount %d\n", g.numColumns, g.numRows, g.sampleCount);
    PrintBits("startSecondsOfDay", g.startSecondsOfDay);
    PrintBits("scanLineInterval", g.scanLineInterval);
    PrintBits("sensorScalar", g.sensorScalar);
    PrintBits("pixelSize", g.pixelSize);
    PrintArray("cornerLonLat", g.cornerLonLat, 8);
    PrintArray("interiorOrientation", g.interiorOrientation, 6);
    PrintArray("sensorMatrix", g.sensorMatrix, 9);
    for (int i = 0; i < 6; ++i) std::printf("modelIntSettings[%d] %d\n", i, g.modelIntSettings[i]);
    PrintArray("modelRealSettings", g.modelRealSettings, 6);
    for (int i = 0; i < g.sampleCount && g.samples != nullptr; ++i) PrintSample(i, g.samples[i]);
}

std::u16string ToU16(const std::wstring& text) {
    return std::u16string(text.begin(), text.end());
}

bool ReportFailure(const SmokePlatform& p, HostError** error, const char* what) {
    std::fprintf(stderr, "dll_smoke: %s failed\n", what);
    if (*error != nullptr) p.errorShow(*error);
    p.errorDispose(error);
    return false;
}

bool ExtractAndPrint(const OrvuPlugin& e, const SmokePlatform& p, OrvuDataset& dataset) {
    HostError* error = nullptr;
    SensorMetaData* metadata = e.extractSensorMetaData(&dataset, nullptr, &error);
    if (error != nullptr) {
        e.freeSensorMetaData(metadata);
        return ReportFailure(p, &error, "orvuExtractSensorMetaData");
    }
    void* hostPointer = nullptr;
    int32_t hostInt = 0;
    GenericPushbroomParams* params =
        e.extractGenericParams(metadata, nullptr, nullptr, &hostInt, &hostPointer, &error);
    bool ok = params != nullptr && error == nullptr;
    if (ok) PrintParams(*params);
    if (!ok) ReportFailure(p, &error, "orvuExtractGenericParams");
    p.releaseGenericParams(params);
    e.freeSensorMetaData(metadata);
    return ok;
}

}  // namespace

bool DumpModelBits(const OrvuPlugin& e, const SmokePlatform& p, const std::wstring& volumePath) {
    std::u16string path = ToU16(volumePath);
    int32_t flag = 0;
    if (e.isFileValid(path.c_str(), nullptr, &flag) != 1) {
        std::fprintf(stderr, "dll_smoke: orvuIsFileValid rejects the dataset\n");
        return false;
    }
    NameList* support = e.identifySupportFiles(path.c_str(), nullptr, &flag);
    OrvuFileNames files = {};
    files.datasetPath = &path[0];
    if (support != nullptr && support->count == 4) files.supportPath = support->names[3];
    OrvuDataset dataset = {};
    dataset.files = &files;
    bool ok = ExtractAndPrint(e, p, dataset);
    p.nameListFree(support, nullptr);
    return ok;
}
