#include "ceos/reader_run.h"

#include "host/ceos_reader.h"
#include "host/host_core.h"
#include "metadata/metadata_records.h"

namespace ceostest {

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::string Narrow(const char16_t* s) {
    std::string out;
    for (; s != nullptr && *s; ++s) out.push_back(*s < 0x80 ? char(*s) : '?');
    return out;
}

// The module's own record operations, so the reader is driven into
// exactly the blocks extraction hands it.
SceneRecord* NewScene() { return CreateSceneRecord(); }
EphemerisRecord* NewEphemeris() { return CreateEphemerisRecord(); }
AttitudeRecord* NewAttitude() { return CreateAttitudeRecord(); }
SensorRecord* NewSensor() { return CreateSensorRecord(); }
void FreeEphemeris(EphemerisRecord* e) { ReleaseEphemerisRecord(&e); }
void FreeAttitude(AttitudeRecord* a) { ReleaseAttitudeRecord(&a); }

ReaderRun::ReaderRun(const std::string& volumePath)
    : scene(NewScene()), ephemeris(NewEphemeris()), attitude(NewAttitude()), sensor(NewSensor()) {
    const std::u16string path = Wide(volumePath);
    CeosReader* reader = CeosReader::Create(path.c_str());
    reader->Open(u"rb");
    minCcd = reader->MinCcdNumber();
    imageFileCount = reader->ImageFileCount();
    reader->Read();
    reader->GetSceneData(scene);
    reader->GetEphemerisData(ephemeris);
    reader->GetAttitudeData(attitude);
    reader->GetSensorData(sensor);
    problem = Narrow(reader->Problem());
    problems = Narrow(reader->Problems());
    refusals = Narrow(reader->Refusals());
    reader->Close();
    CeosReader::Delete(reader);
}

ReaderRun::~ReaderRun() {
    ReleaseSceneRecord(&scene);
    ReleaseEphemerisRecord(&ephemeris);
    ReleaseAttitudeRecord(&attitude);
    ReleaseSensorRecord(&sensor);
}

}  // namespace ceostest
