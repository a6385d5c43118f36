#include "dataset/reader_findings.h"

#include <sstream>

#include "ceos/ceos_inspection.h"
#include "dataset/folder_images.h"
#include "core/native_file.h"
#include "output/text.h"

bool InspectWithReader(const std::u16string& path, ReaderFindings* findings) {
    CeosInspection inspection;
    if (!CeosInspect(path.c_str(), &inspection)) return false;
    findings->minCcdNumber = inspection.minCcdNumber;
    findings->imageFileCount = inspection.imageFileCount;
    findings->ephemerisCount = inspection.ephemerisCount;
    findings->attitudeCount = inspection.attitudeCount;
    findings->problem = Utf8(inspection.problem.c_str());
    for (int32_t k = 0; k < 3; ++k) findings->sources.text[k] = Utf8(inspection.partSources[k].c_str());
    std::istringstream lines(Utf8(inspection.problems.c_str()));
    for (std::string line; std::getline(lines, line);) findings->problems.push_back(line);
    std::istringstream refusals(Utf8(inspection.refusals.c_str()));
    for (std::string line; std::getline(refusals, line);) findings->refusals.push_back(line);
    std::istringstream model(Utf8(inspection.modelRefusals.c_str()));
    for (std::string line; std::getline(model, line);) findings->modelRefusals.push_back(line);
    return true;
}

std::string FirstCause(const std::string& path, const ReaderFindings& findings) {
    std::string folder = FolderImageProblem(path, findings.imageFileCount);
    if (!folder.empty()) return folder;
    if (!findings.refusals.empty()) return findings.refusals.front();
    return findings.problem;
}

std::string ReaderProblem(const std::string& path) {
    std::u16string wide;
    if (!Utf8ToWide(path, &wide)) return "path is not valid UTF-8";
    ReaderFindings findings;
    if (!InspectWithReader(wide, &findings)) return "out of memory creating the reader";
    return FirstCause(path, findings);
}
