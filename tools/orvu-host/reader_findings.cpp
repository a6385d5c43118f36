#include "reader_findings.h"

#include <sstream>

#include "host/ceos_reader.h"
#include "host_records.h"
#include "text_output.h"
#include "core/native_file.h"

bool InspectWithReader(const std::u16string& path, ReaderFindings* findings) {
    CeosReader* reader = CeosReader::Create(path.c_str());
    HostRecords records;
    if (reader == nullptr || !MakeHostRecords(&records)) {
        ReleaseHostRecords(&records);
        CeosReader::Delete(reader);
        return false;
    }
    reader->Open(u"rb");
    reader->Read();
    findings->minCcdNumber = reader->MinCcdNumber();
    findings->imageFileCount = reader->ImageFileCount();
    reader->GetSceneData(records.scene);
    reader->GetEphemerisData(records.ephemeris);
    reader->GetAttitudeData(records.attitude);
    reader->GetSensorData(records.sensor);
    findings->ephemerisCount = records.ephemeris->count;
    findings->attitudeCount = records.attitude->count;
    if (reader->Problem() != nullptr) findings->problem = Utf8(reader->Problem());
    for (int32_t k = 0; k < 3; ++k) {
        if (reader->PartSource(k) != nullptr) findings->sources.text[k] = Utf8(reader->PartSource(k));
    }
    if (reader->Problems() != nullptr) {
        std::istringstream lines(Utf8(reader->Problems()));
        for (std::string line; std::getline(lines, line);) findings->problems.push_back(line);
    }
    reader->Close();
    ReleaseHostRecords(&records);
    CeosReader::Delete(reader);
    return true;
}

std::string ReaderProblem(const std::string& path) {
    std::u16string wide;
    if (!Utf8ToWide(path, &wide)) return "path is not valid UTF-8";
    ReaderFindings findings;
    if (!InspectWithReader(wide, &findings)) return "out of memory creating the reader";
    return findings.problem;
}
