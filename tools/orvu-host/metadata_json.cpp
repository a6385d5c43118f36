#include "metadata_json.h"

#include "iso_time.h"
#include "json_numbers.h"
#include "text_output.h"

using json = nlohmann::ordered_json;

namespace {

json TimeJson(const UtcDateTime* t) {
    if (t == nullptr) return nullptr;
    const std::string iso = IsoUtc(t->year, t->month, t->day, t->hour, t->minute, t->seconds);
    return json{{"year", t->year},     {"month", t->month},   {"day", t->day},
                {"hour", t->hour},     {"minute", t->minute}, {"padding", t->padding},
                {"seconds", JsonDouble(t->seconds)},
                {"iso8601", iso.empty() ? json(nullptr) : json(iso)}};
}

json SceneJson(const SceneRecord* s) {
    if (s == nullptr) return nullptr;
    json corners = json::array();
    for (const CornerPoint& c : s->corners) {
        corners.push_back({{"lon", JsonDouble(c.lon)}, {"lat", JsonDouble(c.lat)},
                           {"spare", JsonDouble(c.spare)}});
    }
    json arrays = json::array();
    for (const double* a : s->spareArrays) {
        arrays.push_back(a != nullptr ? JsonDoubles(a, ORVU_SCENE_ARRAY_DOUBLES) : json(nullptr));
    }
    return json{{"spareTime", TimeJson(s->spareTime)},
                {"spareText1", JsonText(s->spareText1)},
                {"spareText2", JsonText(s->spareText2)},
                {"observationMode", JsonText(s->observationMode)},
                {"sceneId", JsonText(s->sceneId)},
                {"numRows", s->numRows},
                {"numColumns", s->numColumns},
                {"bitsPerPixel", s->bitsPerPixel},
                {"corners", corners},
                {"spareReals", JsonDoubles(s->spareReals, 8)},
                {"sceneCenterLon", JsonDouble(s->sceneCenterLon)},
                {"sceneCenterLat", JsonDouble(s->sceneCenterLat)},
                {"columnOffset", JsonDouble(s->columnOffset)},
                {"rowOffset", JsonDouble(s->rowOffset)},
                {"sweepStartUtc", TimeJson(s->sweepStartUtc)},
                {"sceneCenterUtc", TimeJson(s->sceneCenterUtc)},
                {"spareValue", s->spareValue},
                {"scanLineInterval", JsonDouble(s->scanLineInterval)},
                {"sunElevation", s->sunElevation},
                {"sunAzimuth", s->sunAzimuth},
                {"spareArrays", arrays}};
}

// The list's own count is printed, and as many entries as it holds, one
// entry at a time.
template <typename Node, typename ToJson>
void WriteList(TreeSink& sink, const NodeList* list, ToJson toJson) {
    if (list == nullptr) return sink.Leaf(nullptr);
    sink.BeginObject();
    sink.Member("count", list->count);
    sink.Key("nodes");
    sink.BeginArray();
    const Node* entries = static_cast<const Node*>(list->nodes);
    for (int32_t i = 0; entries != nullptr && i < list->count; ++i) sink.Tree(toJson(entries[i]));
    sink.EndArray();
    sink.EndObject();
}

json EphemerisNodeJson(const EphemerisNode& n) {
    return json{{"time", TimeJson(n.time)},    {"x", JsonDouble(n.x)},   {"y", JsonDouble(n.y)},
                {"z", JsonDouble(n.z)},        {"vx", JsonDouble(n.vx)}, {"vy", JsonDouble(n.vy)},
                {"vz", JsonDouble(n.vz)}};
}

json MatrixNodeJson(const EphemerisMatrixNode& n) {
    return json{{"time", TimeJson(n.time)},
                {"firstMatrix", JsonDoubles(n.firstMatrix, 9)},
                {"secondMatrix", JsonDoubles(n.secondMatrix, 9)}};
}

json AttitudeNodeJson(const AttitudeNode& n) {
    return json{{"time", TimeJson(n.time)}, {"q1", JsonDouble(n.q1)}, {"q2", JsonDouble(n.q2)},
                {"q3", JsonDouble(n.q3)},   {"q4", JsonDouble(n.q4)}, {"x", JsonDouble(n.x)},
                {"y", JsonDouble(n.y)},     {"z", JsonDouble(n.z)}};
}

void WriteEphemeris(TreeSink& sink, const EphemerisRecord* e) {
    if (e == nullptr) return sink.Leaf(nullptr);
    sink.BeginObject();
    sink.Member("spareTime", TimeJson(e->spareTime));
    sink.Member("startUtc", TimeJson(e->startUtc));
    sink.Member("count", e->count);
    sink.Member("interval", JsonDouble(e->interval));
    sink.Key("nodes");
    WriteList<EphemerisNode>(sink, e->nodes, EphemerisNodeJson);
    sink.Member("reserved", e->reserved);
    sink.Key("matrixNodes");
    WriteList<EphemerisMatrixNode>(sink, e->matrixNodes, MatrixNodeJson);
    sink.EndObject();
}

void WriteAttitude(TreeSink& sink, const AttitudeRecord* a) {
    if (a == nullptr) return sink.Leaf(nullptr);
    sink.BeginObject();
    sink.Member("spareTime", TimeJson(a->spareTime));
    sink.Member("startUtc", TimeJson(a->startUtc));
    sink.Member("count", a->count);
    // Widening a float to double is exact, so the bits survive.
    sink.Member("interval", JsonDouble(static_cast<double>(a->interval)));
    sink.Key("nodes");
    WriteList<AttitudeNode>(sink, a->nodes, AttitudeNodeJson);
    sink.EndObject();
}

json SensorJson(const SensorRecord* s) {
    if (s == nullptr) return nullptr;
    return json{{"matrix", s->matrix != nullptr ? JsonDoubles(s->matrix, 9) : json(nullptr)},
                {"sensorScalar", JsonDouble(s->sensorScalar)},
                {"pixelSize", JsonDouble(s->pixelSize)}};
}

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

void WriteMetadata(TreeSink& sink, const SensorMetaData* m, const std::string& sensorShown,
                   const json& derivedRecords) {
    if (m == nullptr) return sink.Leaf(nullptr);
    sink.BeginObject();
    sink.Member("sourceFileName", JsonText(m->sourceFileName));
    sink.Member("supportFileName", JsonText(m->supportFileName));
    sink.Member("sensorTypeName", sensorShown.empty() ? json(nullptr) : json(sensorShown));
    sink.Member("reserved", m->reserved);
    sink.Member("scene", SceneJson(m->scene));
    sink.Key("ephemeris");
    WriteEphemeris(sink, m->ephemeris);
    sink.Key("attitude");
    WriteAttitude(sink, m->attitude);
    sink.Member("sensor", SensorJson(m->sensor));
    if (!derivedRecords.is_null()) sink.Member("derivedRecords", derivedRecords);
    sink.EndObject();
}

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
