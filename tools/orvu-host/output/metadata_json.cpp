#include "output/metadata_json.h"

#include "output/json_numbers.h"
#include "output/text.h"

using json = nlohmann::ordered_json;

namespace {

json SampleJson(const OrbitSample& s) {
    return json{{"time", JsonDouble(s.time)},   {"x", JsonDouble(s.x)},
                {"y", JsonDouble(s.y)},         {"z", JsonDouble(s.z)},
                {"vx", JsonDouble(s.vx)},       {"vy", JsonDouble(s.vy)},
                {"vz", JsonDouble(s.vz)},       {"omega", JsonDouble(s.omega)},
                {"phi", JsonDouble(s.phi)},     {"kappa", JsonDouble(s.kappa)}};
}

json SamplesJson(const GenericPushbroomParams* p) {
    json samples = json::array();
    const int32_t count = p->sampleCount < ORVU_MAX_ORBIT_SAMPLES ? p->sampleCount
                                                                  : ORVU_MAX_ORBIT_SAMPLES;
    for (int32_t i = 0; p->samples != nullptr && i < count; ++i) samples.push_back(SampleJson(p->samples[i]));
    return samples;
}

json IntsJson(const int32_t* values, int count) {
    json array = json::array();
    for (int i = 0; i < count; ++i) array.push_back(values[i]);
    return array;
}

}  // namespace

json GenericParamsJson(const GenericPushbroomParams* p) {
    if (p == nullptr) return nullptr;
    return json{{"dateTextSize", p->dateTextSize},
                {"dateText", JsonText(p->dateText)},
                {"startSecondsOfDay", JsonDouble(p->startSecondsOfDay)},
                {"scanLineInterval", JsonDouble(p->scanLineInterval)},
                {"numColumns", p->numColumns},
                {"numRows", p->numRows},
                {"sensorScalar", JsonDouble(p->sensorScalar)},
                {"auxCount", p->auxCount},
                {"auxArray", p->auxArray != nullptr ? "present" : json(nullptr)},
                {"pixelSize", JsonDouble(p->pixelSize)},
                {"cornerLonLat", JsonDoubles(p->cornerLonLat, 8)},
                {"interiorOrientation", JsonDoubles(p->interiorOrientation, 6)},
                {"sensorMatrix", JsonDoubles(p->sensorMatrix, 9)},
                {"sampleCount", p->sampleCount},
                {"samples", SamplesJson(p)},
                {"modelIntSettings", IntsJson(p->modelIntSettings, 6)},
                {"modelRealSettings", JsonDoubles(p->modelRealSettings, 6)}};
}
