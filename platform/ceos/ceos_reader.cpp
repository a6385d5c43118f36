#include "host/ceos_reader.h"

#include <new>

struct CeosReaderState {};

CeosReader* CeosReader::Create(const char16_t*) {
    CeosReader* reader = new (std::nothrow) CeosReader();
    return reader;
}
void CeosReader::Delete(CeosReader* reader) { delete reader; }
CeosReader::~CeosReader() { delete state_; }
int32_t CeosReader::Open(const char16_t*) { return 0; }
int32_t CeosReader::Read() { return 0; }
int32_t CeosReader::MinCcdNumber() { return 0; }
int32_t CeosReader::ImageFileCount() { return 0; }
void CeosReader::GetSceneData(SceneRecord*) {}
void CeosReader::GetEphemerisData(EphemerisRecord*) {}
void CeosReader::GetAttitudeData(AttitudeRecord*) {}
void CeosReader::GetSensorData(SensorRecord*) {}
int32_t CeosReader::Close() { return 0; }
const char16_t* CeosReader::Problem() const { return nullptr; }
