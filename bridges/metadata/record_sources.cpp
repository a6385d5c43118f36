/*
 * Finds out where each of three supplementary parts came from and turns the answers into JSON. One
 * index ties it together: k picks the text, the key and the label of the same part, so these
 * arrays and the reader's part numbers must keep one order. ReadRecordSources fills the texts, and
 * the two JSON functions only read them.
 */
#include "bridges/metadata/record_sources.h"

#include <nlohmann/json.hpp>

#include "host/ceos_reader.h"
#include "bridges/metadata/utf8.h"

const char* const kRecordPartNames[3] = {"conversionMatrices", "attitude", "sensor"};
const char* const kRecordPartLabels[3] = {"conversion matrices", "attitude", "sensor record"};

namespace {

// A null pointer is stored as "", the mark of an absent part.
void TakeTexts(const char16_t* const texts[3], RecordSources* sources) {
    for (int k = 0; k < 3; ++k) sources->text[k] = texts[k] == nullptr ? std::string() : Utf8Text(texts[k]);
}

}  // namespace

bool ReadRecordSources(const std::u16string& volumePath, RecordSources* sources) {
    // The dataset was just extracted on this thread: its read still knows.
    const char16_t* texts[3] = {};
    // Zero means the texts were handed over, so no second reader is made.
    if (CeosReader::LastReadPartSources(volumePath.c_str(), texts) == 0) {
        TakeTexts(texts, sources);
        return true;
    }
    CeosReader* reader = CeosReader::Create(volumePath.c_str());
    if (reader == nullptr) return false;
    reader->Open(u"rb");
    reader->Read();
    for (int32_t k = 0; k < 3; ++k) texts[k] = reader->PartSource(k);
    // Copied into strings here, before the reader the pointers came from is closed and deleted.
    TakeTexts(texts, sources);
    reader->Close();
    CeosReader::Delete(reader);
    return true;
}

nlohmann::ordered_json RecordSourcesJson(const RecordSources& s) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (int k = 0; k < 3; ++k) {
        out[kRecordPartNames[k]] = s.text[k].empty() ? nlohmann::ordered_json(nullptr)
                                                     : nlohmann::ordered_json{{"derived", s.Derived(k)},
                                                                              {"source", s.text[k]}};
    }
    return out;
}

nlohmann::ordered_json DerivedRecordsJson(const RecordSources& s) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (int k = 0; k < 3; ++k) {
        // A part that was read or is absent gets no key, so the result is {} when nothing was
        // derived.
        if (s.Derived(k)) out[kRecordPartNames[k]] = s.text[k];
    }
    return out;
}
