// The parsers of the files of a dataset. Each fills its part and sets its
// `ok` only when every field it needs passed its checks; otherwise the
// first reason goes to the problem.
#ifndef ORVU_PLATFORM_CEOS_PARSERS_H
#define ORVU_PLATFORM_CEOS_PARSERS_H

#include "ceos/ceos_dataset.h"
#include "ceos/ceos_problem.h"
#include "ceos/ceos_record_file.h"

namespace ceos {

void ReadVolume(const RecordFile& file, VolumeData* out, Problem* problem);
void ReadLeader(const RecordFile& file, LeaderData* out, Problem* problem);
void ReadImageFile(RecordFile& file, ImageData* out, Problem* problem);
void ReadSupplement(const RecordFile& file, SupData* out, Problem* problem);

// Single records, used by ReadLeader.
void ParseSceneHeader(const Record& record, const std::u16string& file, SceneHeaderData* out,
                      Problem* problem);
void ParseMapProjection(const Record& record, const std::u16string& file, MapProjectionData* out,
                        Problem* problem);
void ParseRadiometric(const Record& record, const std::u16string& file, RadiometricData* out,
                      Problem* problem);
void ParsePlatformPosition(const Record& record, const std::u16string& file, EphemerisData* out,
                           Problem* problem);

// The scene centre time in either accepted form: "YYYYMMDD hh:mm:ss.ffffff"
// or "YYYYMMDDhhmmssfff...". False when malformed or out of range.
bool ParseCenterTime(const std::string& text, UtcDateTime* out, double* secondsOfDay);

}  // namespace ceos

#endif
