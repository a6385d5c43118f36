// Where the reader took each supplementary part of a dataset from: our SUP
// file's record, or derived from the leader. Commands that show metadata
// name derived parts, so that a derived model never passes for a read one.
#ifndef ORVU_BRIDGES_METADATA_RECORD_SOURCES_H
#define ORVU_BRIDGES_METADATA_RECORD_SOURCES_H

#include <string>

#include <nlohmann/json_fwd.hpp>

struct RecordSources {
    std::string text[3];  // conversion matrices, attitude, sensor; "" absent
    bool Derived(int part) const { return text[part].rfind("derived", 0) == 0; }
    bool AnyDerived() const { return Derived(0) || Derived(1) || Derived(2); }
};

extern const char* const kRecordPartNames[3];   // JSON keys
extern const char* const kRecordPartLabels[3];  // for text

// Asks a fresh CeosReader; false when it cannot be made.
bool ReadRecordSources(const std::u16string& volumePath, RecordSources* sources);

// Every part: {"derived": bool, "source": text} or null when absent.
nlohmann::ordered_json RecordSourcesJson(const RecordSources& sources);
// The derived parts only, each with its source text.
nlohmann::ordered_json DerivedRecordsJson(const RecordSources& sources);

#endif
