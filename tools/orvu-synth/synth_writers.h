// The writers of the file set, one per file kind; each returns the path it
// wrote and throws std::runtime_error when the file cannot be written.
#ifndef ORVU_SYNTH_WRITERS_H
#define ORVU_SYNTH_WRITERS_H

#include <cstdint>
#include <string>
#include <vector>

#include "record_buffer.h"
#include "synth_scene.h"

namespace synth {

// Histogram of one image file's pixel values: 256 counts.
using Histogram = std::vector<uint32_t>;

// What the volume file's pointer record says of one file.
struct FilePlan {
    std::string name;
    std::string classCode;   // "LEAD", "IMGY", "TRAI", "SPPL"
    std::string classText;
    std::string dataTypeCode;
    int32_t ccd = 0;         // image files only
    int64_t recordCount = 0;
    int64_t firstLength = 0;
    int64_t maxLength = 0;
};

std::vector<FilePlan> PlanFiles(const Scene& scene);

std::string WriteVolume(const Scene& scene, const std::vector<FilePlan>& plans);
std::string WriteLeader(const Scene& scene);
std::vector<std::string> WriteImages(const Scene& scene, std::vector<Histogram>* histograms);
std::string WriteTrailer(const Scene& scene, const std::vector<Histogram>& histograms);
std::string WriteSupplement(const Scene& scene);
// CEOS-shaped records of types our reader does not know, under a class
// code that is not ours.
std::string WriteForeignSupplement(const Scene& scene);
std::string WriteTruth(const Scene& scene);

// Records of the leader file, in file order.
RecordBuffer LeaderSceneHeader(const Scene& scene);
RecordBuffer LeaderMapProjection(const Scene& scene);
RecordBuffer LeaderRadiometric(const Scene& scene);
RecordBuffer LeaderPlatformPosition(const Scene& scene);

// Shared pieces.
// The CEOS superstructure format control document that every descriptor
// names (not a SAR document).
constexpr const char* kFormatDocument = "CCB-CCT-0002";
// The 16-character file ID of a descriptor, e.g. "AL PSMB1LEADBSQ".
std::string FileLabel(const Scene& scene, const char* classCode);

RecordBuffer FileDescriptor(const ceos::RecordCode& code, uint32_t length, int32_t fileNumber,
                            const std::string& fileName);
std::string PathIn(const Scene& scene, const std::string& name);
void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);
int64_t ImageRecordLength(const Scene& scene);
uint32_t TrailerRecordLength(const Scene& scene);
int64_t SupplementMaxRecordLength(const Scene& scene);
constexpr int64_t kForeignRecordLength = 2048;

// The corner order of the leader file: upper-left, upper-right, lower-left,
// lower-right, as indices into Scene::corners.
constexpr int kLeaderCornerOrder[4] = {0, 1, 3, 2};

}  // namespace synth

#endif
