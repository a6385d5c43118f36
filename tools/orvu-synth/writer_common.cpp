#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "synth_writers.h"

namespace synth {

RecordBuffer FileDescriptor(const ceos::RecordCode& code, uint32_t length, int32_t fileNumber,
                            const std::string& fileName) {
    namespace d = ceos::descriptor;
    RecordBuffer r(1, code, length, ' ');
    r.Ascii(d::kAsciiFlag, "A");
    r.Ascii(d::kDocumentNumber, kFormatDocument);
    r.Ascii(d::kRevision1, " A");
    r.Ascii(d::kRevision2, " A");
    r.Ascii(d::kSoftwareRelease, "ORVU-SYNTH");
    r.Integer(d::kFileNumber, fileNumber);
    r.Ascii(d::kFileName, fileName.substr(0, d::kFileName.width));
    r.Ascii(d::kFseq, "FSEQ");
    r.Integer(d::kFseqStart, 1);
    r.Integer(d::kFseqWidth, 4);
    r.Ascii(d::kFtyp, "FTYP");
    r.Integer(d::kFtypStart, 5);
    r.Integer(d::kFtypWidth, 4);
    r.Ascii(d::kFlgt, "FLGT");
    r.Integer(d::kFlgtStart, 9);
    r.Integer(d::kFlgtWidth, 4);
    return r;
}

std::string PathIn(const Scene& scene, const std::string& name) {
    return (std::filesystem::path(scene.options.outDir) / name).string();
}

void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string FileLabel(const Scene& scene, const char* classCode) {
    // "AL" mission, the sensor, the level, the file's class, the interleave.
    const char* sensor = scene.options.sensor == Sensor::Prism ? "PSM" : "AV2";
    return std::string("AL ") + sensor + "B1" + classCode + "BSQ";
}

int64_t ImageRecordLength(const Scene& scene) {
    return ceos::img::kPrefixLength + static_cast<int64_t>(scene.filePixels) * (scene.bitsPerPixel / 8) +
           ceos::img::kSuffixLength;
}

}  // namespace synth
