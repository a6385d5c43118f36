/*
 * Decides whether the plug-in's sensor name may be shown by holding it against the data.
 * ShownSensor turns both the title and the evidence into a Mission and compares the two; the
 * evidence is the scene ID, or the volume file name when the ID tells nothing.
 * WithholdUnshownSensor acts on the verdict and takes an unconfirmed name out of the record.
 */
#include "bridges/metadata/sensor_shown.h"

#include <filesystem>

#include "host/host_core.h"
#include "bridges/metadata/utf8.h"

namespace {

enum class Mission { Unknown, Avnir2, Prism };

// prefix must be in capitals, as only text is raised, and only its letters a to z: "alav2" starts
// with "ALAV". A text shorter than prefix does not match.
bool StartsNoCase(const std::string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i] != 0; ++i) {
        if (i >= text.size()) return false;
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != prefix[i]) return false;
    }
    return true;
}

Mission MissionOfCode(const std::string& code) {
    if (StartsNoCase(code, "ALAV")) return Mission::Avnir2;
    if (StartsNoCase(code, "ALPS")) return Mission::Prism;
    return Mission::Unknown;
}

// What the plug-in's title names: AVNIR or PRISM.
Mission MissionOfTitle(const std::string& title) {
    if (title.find("AVNIR") != std::string::npos) return Mission::Avnir2;
    if (title.find("PRISM") != std::string::npos) return Mission::Prism;
    return Mission::Unknown;
}

// The volume file's name after "VOL-".
std::string CodeOfVolumeName(const std::string& volumePath) {
    const std::string name = std::filesystem::u8path(volumePath).filename().u8string();
    return StartsNoCase(name, "VOL-") ? name.substr(4) : std::string();
}

}  // namespace

SensorShown ShownSensor(const SensorMetaData* metadata, const std::string& volumePath) {
    SensorShown shown;
    if (metadata == nullptr) return shown;
    const std::string title = Utf8Text(metadata->sensorTypeName);
    if (title.empty()) return shown;
    const std::string sceneId =
        metadata->scene != nullptr ? Utf8Text(metadata->scene->sceneId) : std::string();
    Mission evidence = MissionOfCode(sceneId);
    const char* source = "the scene ID";
    // Also reached when there is a scene ID that starts with neither code. source changes along
    // with the evidence, as the note names it.
    if (evidence == Mission::Unknown) {
        evidence = MissionOfCode(CodeOfVolumeName(volumePath));
        source = "the volume file name";
    }
    // Two Unknowns would compare equal, so the first test keeps an unrecognised title from passing
    // without evidence.
    if (evidence != Mission::Unknown && evidence == MissionOfTitle(title)) {
        shown.name = title;
    } else if (evidence == Mission::Unknown) {
        shown.doubt = "the sensor type is not shown: neither the scene ID nor the volume file name "
                      "tells the sensor";
    } else {
        shown.doubt = "the sensor type is not shown: the plug-in names " + title + ", but " +
                      source + " says " + (evidence == Mission::Avnir2 ? "AVNIR-2" : "PRISM");
    }
    return shown;
}

SensorShown WithholdUnshownSensor(SensorMetaData* metadata, const std::string& volumePath) {
    SensorShown shown = ShownSensor(metadata, volumePath);
    if (metadata != nullptr && shown.name.empty() && metadata->sensorTypeName != nullptr) {
        // shown holds its own strings, so the block can go; the null keeps the record from
        // pointing at freed memory.
        HostFree(metadata->sensorTypeName);
        metadata->sensorTypeName = nullptr;
    }
    return shown;
}
