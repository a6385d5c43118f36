/*
 * Walks a metadata record depth first and reports it to a TreeSink as a stream of calls, so the
 * order of the statements is the order of the output. Functions ending in Member send a key and
 * then its value; Reals and the Write functions send a value alone, so inside an object their
 * caller must have sent the key. Each Begin needs its End, as a sink may track its depth by them.
 * A null pointer becomes Null after the key, so the member still appears.
 */
#include "bridges/metadata/record_walk.h"

#include "bridges/metadata/iso_time.h"
#include "bridges/metadata/utf8.h"

using json = nlohmann::ordered_json;

namespace {

// Each member goes to the sink as it is read from the record: no value is
// built for a leaf, so the thousands of node members cost only their text.
void IntegerMember(TreeSink& sink, std::string_view name, int64_t value) {
    sink.Key(name);
    sink.Integer(value);
}

// The few 64-bit members, carried bit for bit, as the JSON's unsigned numbers.
void UnsignedMember(TreeSink& sink, std::string_view name, uint64_t value) {
    sink.Key(name);
    // Integer takes an int64_t, in which a value of 2^63 or more would come out negative; the JSON
    // value keeps it unsigned.
    sink.Leaf(json(value));
}

void RealMember(TreeSink& sink, std::string_view name, double value) {
    sink.Key(name);
    sink.Real(value);
}

// A wide text as UTF-8, or null when absent.
void TextMember(TreeSink& sink, std::string_view name, const char16_t* text) {
    sink.Key(name);
    if (text == nullptr) return sink.Null();
    sink.Text(Utf8Text(text));
}

// An array with no key of its own, so it serves both as a member's value and as an element of
// another array. values must not be null and must hold count doubles.
void Reals(TreeSink& sink, const double* values, int count) {
    sink.BeginArray();
    for (int i = 0; i < count; ++i) sink.Real(values[i]);
    sink.EndArray();
}

void RealsMember(TreeSink& sink, std::string_view name, const double* values, int count) {
    sink.Key(name);
    // The key is already out, so exactly one value has to follow: this null or the array.
    if (values == nullptr) return sink.Null();
    Reals(sink, values, count);
}

// An absent time is a single null, not an object of nulls. A present one gives its split members
// as stored, whether or not they make a date.
void TimeMember(TreeSink& sink, std::string_view name, const UtcDateTime* time) {
    sink.Key(name);
    if (time == nullptr) return sink.Null();
    sink.BeginObject();
    IntegerMember(sink, "year", time->year);
    IntegerMember(sink, "month", time->month);
    IntegerMember(sink, "day", time->day);
    IntegerMember(sink, "hour", time->hour);
    IntegerMember(sink, "minute", time->minute);
    IntegerMember(sink, "padding", time->padding);
    RealMember(sink, "seconds", time->seconds);
    const std::string iso =
        IsoUtc(time->year, time->month, time->day, time->hour, time->minute, time->seconds);
    sink.Key("iso8601");
    // IsoUtc gives "" for members such as month 13 or seconds 61.0. Only the text form turns null
    // then; the split members above are already written.
    if (iso.empty()) {
        sink.Null();
    } else {
        sink.Text(iso);
    }
    sink.EndObject();
}

// The parameter is a reference to an array of exactly four, so the loop's bound comes from the
// type. In the flat form the third corner's latitude is scene.corners[2].lat.
void CornersMember(TreeSink& sink, const CornerPoint (&corners)[4]) {
    sink.Key("corners");
    sink.BeginArray();
    for (const CornerPoint& corner : corners) {
        sink.BeginObject();
        RealMember(sink, "lon", corner.lon);
        RealMember(sink, "lat", corner.lat);
        RealMember(sink, "spare", corner.spare);
        sink.EndObject();
    }
    sink.EndArray();
}

void SpareArraysMember(TreeSink& sink, const SceneRecord& scene) {
    sink.Key("spareArrays");
    sink.BeginArray();
    for (const double* values : scene.spareArrays) {
        // A missing array still takes its place as null, so those after it keep their index.
        if (values == nullptr) {
            sink.Null();
        } else {
            Reals(sink, values, ORVU_SCENE_ARRAY_DOUBLES);
        }
    }
    sink.EndArray();
}

void WriteScene(TreeSink& sink, const SceneRecord* scene) {
    if (scene == nullptr) return sink.Null();
    sink.BeginObject();
    TimeMember(sink, "spareTime", scene->spareTime);
    TextMember(sink, "spareText1", scene->spareText1);
    TextMember(sink, "spareText2", scene->spareText2);
    TextMember(sink, "observationMode", scene->observationMode);
    TextMember(sink, "sceneId", scene->sceneId);
    IntegerMember(sink, "numRows", scene->numRows);
    IntegerMember(sink, "numColumns", scene->numColumns);
    IntegerMember(sink, "bitsPerPixel", scene->bitsPerPixel);
    CornersMember(sink, scene->corners);
    RealsMember(sink, "spareReals", scene->spareReals, 8);
    RealMember(sink, "sceneCenterLon", scene->sceneCenterLon);
    RealMember(sink, "sceneCenterLat", scene->sceneCenterLat);
    RealMember(sink, "columnOffset", scene->columnOffset);
    RealMember(sink, "rowOffset", scene->rowOffset);
    TimeMember(sink, "sweepStartUtc", scene->sweepStartUtc);
    TimeMember(sink, "sceneCenterUtc", scene->sceneCenterUtc);
    UnsignedMember(sink, "spareValue", scene->spareValue);
    RealMember(sink, "scanLineInterval", scene->scanLineInterval);
    IntegerMember(sink, "sunElevation", scene->sunElevation);
    IntegerMember(sink, "sunAzimuth", scene->sunAzimuth);
    SpareArraysMember(sink, *scene);
    sink.EndObject();
}

// The list's own count is printed, and as many entries as it holds, one
// entry at a time.
template <typename Node, typename WriteNode>
void WriteList(TreeSink& sink, const NodeList* list, WriteNode writeNode) {
    // The caller has sent the list's key, so an absent list has to give a value too.
    if (list == nullptr) return sink.Null();
    sink.BeginObject();
    IntegerMember(sink, "count", list->count);
    sink.Key("nodes");
    sink.BeginArray();
    // Node must be the type the list was filled with: the cast cannot check it, and a wrong one
    // would step through the entries at the wrong size.
    const Node* entries = static_cast<const Node*>(list->nodes);
    // Without entries, or with a count of zero or less, the array is empty: a count of 5 and no
    // entries give 5 and []. Otherwise entries must hold count nodes.
    for (int32_t i = 0; entries != nullptr && i < list->count; ++i) {
        sink.BeginObject();
        writeNode(sink, entries[i]);
        sink.EndObject();
    }
    sink.EndArray();
    sink.EndObject();
}

// Sends members only; WriteList opens and closes the object around each node.
void EphemerisNodeMembers(TreeSink& sink, const EphemerisNode& node) {
    TimeMember(sink, "time", node.time);
    RealMember(sink, "x", node.x);
    RealMember(sink, "y", node.y);
    RealMember(sink, "z", node.z);
    RealMember(sink, "vx", node.vx);
    RealMember(sink, "vy", node.vy);
    RealMember(sink, "vz", node.vz);
}

void MatrixNodeMembers(TreeSink& sink, const EphemerisMatrixNode& node) {
    TimeMember(sink, "time", node.time);
    // Nine values in one plain array, not three rows: firstMatrix[0] to firstMatrix[8] in the flat
    // form.
    RealsMember(sink, "firstMatrix", node.firstMatrix, 9);
    RealsMember(sink, "secondMatrix", node.secondMatrix, 9);
}

void AttitudeNodeMembers(TreeSink& sink, const AttitudeNode& node) {
    TimeMember(sink, "time", node.time);
    RealMember(sink, "q1", node.q1);
    RealMember(sink, "q2", node.q2);
    RealMember(sink, "q3", node.q3);
    RealMember(sink, "q4", node.q4);
    RealMember(sink, "x", node.x);
    RealMember(sink, "y", node.y);
    RealMember(sink, "z", node.z);
}

void WriteEphemeris(TreeSink& sink, const EphemerisRecord* ephemeris) {
    if (ephemeris == nullptr) return sink.Null();
    sink.BeginObject();
    TimeMember(sink, "spareTime", ephemeris->spareTime);
    TimeMember(sink, "startUtc", ephemeris->startUtc);
    // The record's own count, apart from the one WriteList prints for the list; the two are not
    // compared.
    IntegerMember(sink, "count", ephemeris->count);
    RealMember(sink, "interval", ephemeris->interval);
    // This key names the list object, and WriteList adds an inner "nodes" for its entries, so the
    // eighth node's x lies at ephemeris.nodes.nodes[7].x.
    sink.Key("nodes");
    WriteList<EphemerisNode>(sink, ephemeris->nodes, EphemerisNodeMembers);
    UnsignedMember(sink, "reserved", ephemeris->reserved);
    sink.Key("matrixNodes");
    WriteList<EphemerisMatrixNode>(sink, ephemeris->matrixNodes, MatrixNodeMembers);
    sink.EndObject();
}

void WriteAttitude(TreeSink& sink, const AttitudeRecord* attitude) {
    if (attitude == nullptr) return sink.Null();
    sink.BeginObject();
    TimeMember(sink, "spareTime", attitude->spareTime);
    TimeMember(sink, "startUtc", attitude->startUtc);
    IntegerMember(sink, "count", attitude->count);
    // Widening a float to double is exact, so the bits survive.
    RealMember(sink, "interval", static_cast<double>(attitude->interval));
    sink.Key("nodes");
    WriteList<AttitudeNode>(sink, attitude->nodes, AttitudeNodeMembers);
    sink.EndObject();
}

void WriteSensor(TreeSink& sink, const SensorRecord* sensor) {
    if (sensor == nullptr) return sink.Null();
    sink.BeginObject();
    RealsMember(sink, "matrix", sensor->matrix, 9);
    RealMember(sink, "sensorScalar", sensor->sensorScalar);
    RealMember(sink, "pixelSize", sensor->pixelSize);
    sink.EndObject();
}

}  // namespace

// A null record makes the whole tree a single null. Finish is not called here, so ending the
// output stays with the caller.
void WriteMetadata(TreeSink& sink, const SensorMetaData* m, const std::string& sensorShown,
                   const json& derivedRecords, const json& leaderAgreement) {
    if (m == nullptr) return sink.Null();
    sink.BeginObject();
    TextMember(sink, "sourceFileName", m->sourceFileName);
    TextMember(sink, "supportFileName", m->supportFileName);
    sink.Key("sensorTypeName");
    if (sensorShown.empty()) {
        sink.Null();
    } else {
        sink.Text(sensorShown);
    }
    UnsignedMember(sink, "reserved", m->reserved);
    sink.Key("scene");
    WriteScene(sink, m->scene);
    sink.Key("ephemeris");
    WriteEphemeris(sink, m->ephemeris);
    sink.Key("attitude");
    WriteAttitude(sink, m->attitude);
    sink.Key("sensor");
    WriteSensor(sink, m->sensor);
    // Null, the default, leaves the member out, unlike the absent blocks above, which print as
    // null. An empty object is not null and is still written, though it gives no line in the flat
    // form.
    if (!derivedRecords.is_null()) sink.Member("derivedRecords", derivedRecords);
    if (!leaderAgreement.is_null()) sink.Member("leaderAgreement", leaderAgreement);
    sink.EndObject();
}
