#include "ceos/ceos_inspection.h"

#include "host/ceos_reader.h"
#include "host/host_core.h"
#include "host/record_release.h"

namespace {

template <typename T>
T* Bare() {
    return static_cast<T*>(HostAlloc(1, sizeof(T)));
}

// The sub-records of one walk. They start bare: every fill allocates the
// members it sets, and the shared release frees whatever it hung on them.
class WalkRecords {
public:
    WalkRecords()
        : scene(Bare<SceneRecord>()), ephemeris(Bare<EphemerisRecord>()),
          attitude(Bare<AttitudeRecord>()), sensor(Bare<SensorRecord>()) {}
    ~WalkRecords() {
        ReleaseSceneRecord(&scene);
        ReleaseEphemerisRecord(&ephemeris);
        ReleaseAttitudeRecord(&attitude);
        ReleaseSensorRecord(&sensor);
    }
    WalkRecords(const WalkRecords&) = delete;
    WalkRecords& operator=(const WalkRecords&) = delete;

    bool Made() const {
        return scene != nullptr && ephemeris != nullptr && attitude != nullptr && sensor != nullptr;
    }

    SceneRecord* scene;
    EphemerisRecord* ephemeris;
    AttitudeRecord* attitude;
    SensorRecord* sensor;
};

class ReaderHolder {
public:
    explicit ReaderHolder(const char16_t* volumePath) : reader(CeosReader::Create(volumePath)) {}
    ~ReaderHolder() { CeosReader::Delete(reader); }
    ReaderHolder(const ReaderHolder&) = delete;
    ReaderHolder& operator=(const ReaderHolder&) = delete;

    CeosReader* const reader;
};

std::u16string TextOf(const char16_t* text) { return text != nullptr ? text : u""; }

// Extraction's order: open, read, the counts, the four records.
void Walk(CeosReader* reader, const WalkRecords& records, CeosInspection* out) {
    reader->Open(u"rb");
    reader->Read();
    out->minCcdNumber = reader->MinCcdNumber();
    out->imageFileCount = reader->ImageFileCount();
    reader->GetSceneData(records.scene);
    reader->GetEphemerisData(records.ephemeris);
    reader->GetAttitudeData(records.attitude);
    reader->GetSensorData(records.sensor);
    out->ephemerisCount = records.ephemeris->count;
    out->attitudeCount = records.attitude->count;
}

}  // namespace

bool CeosInspect(const char16_t* volumePath, CeosInspection* out) {
    try {
        *out = CeosInspection{};
        ReaderHolder holder(volumePath);
        WalkRecords records;
        if (holder.reader == nullptr || !records.Made()) return false;
        CeosReader* reader = holder.reader;
        Walk(reader, records, out);
        out->problem = TextOf(reader->Problem());
        for (int32_t k = 0; k < 3; ++k) out->partSources[k] = TextOf(reader->PartSource(k));
        out->problems = TextOf(reader->Problems());
        out->refusals = TextOf(reader->Refusals());
        out->modelRefusals = TextOf(reader->ModelRefusals());
        reader->Close();
        return true;
    } catch (...) {
        // Without memory for the texts there is nothing to tell.
        *out = CeosInspection{};
        return false;
    }
}
