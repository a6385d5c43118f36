/*
 * Puts the figures of a leader agreement into sentences and JSON, comparing them with the two
 * pixel bounds but measuring nothing itself. AgreementJson includes the list from
 * AgreementProblems, so the JSON and the text name the same problems. A file with no compared
 * points has no figures to show, and each loop over the files tests for that before using them.
 */
#include "bridges/metadata/agreement_report.h"

#include <cmath>
#include <cstdio>

#include "bridges/json_numbers.h"

namespace {

using Json = nlohmann::ordered_json;

// Three significant digits whatever the size: 27.14 gives "27.1" and 0.01234 gives "0.0123".
std::string Figure(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", value);
    return text;
}

// The plus sign is written out, since the offset's direction matters: 0.1 gives "+0.100".
std::string Signed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.3f", value);
    return text;
}

// To the micro-pixel and micro-metre: the figures pass through the C
// library's trigonometry, whose last bits differ between platforms, and
// the same dataset should print the same figures on every one.
Json Micro(double value) { return bridges::JsonDouble(std::round(value * 1e6) / 1e6); }

std::string FileLabel(const LeaderAgreement& a, const FileAgreement& f) {
    return f.name + " (" + (a.bands ? "band " : "CCD ") + std::to_string(f.ccd) + ")";
}

}  // namespace

std::vector<std::string> AgreementProblems(const LeaderAgreement& a) {
    std::vector<std::string> out;
    // An empty list therefore also stands for a leader that was not read, and does not by itself
    // mean agreement.
    if (!a.read) return out;
    for (const FileAgreement& f : a.files) {
        // Files marked unusable are passed over before the point count is looked at, so they are
        // not reported as uncompared.
        if (!f.usable) continue;
        if (f.points == 0) {
            out.push_back(f.name + ": no point of the leader's geolocation polynomial could be compared with the model");
        } else if (f.maxPixels > kLeaderProblemPixels) {
            out.push_back(f.name + ": the model lies " + Figure(f.maxPixels) + " px (" + Figure(f.maxMetres) +
                          " m) off the leader's geolocation polynomial of " + (a.bands ? "band " : "CCD ") +
                          std::to_string(f.ccd) + " (RMS " + Figure(f.rmsPixels) + " px over " +
                          std::to_string(f.points) + " points, bound " + Figure(kLeaderProblemPixels) + " px)");
        }
    }
    // A negative value means that no derived fit exists, as AgreementJson also has it; it cannot
    // exceed the bound and adds no line.
    if (a.derivedFitPixels > kLeaderProblemPixels) {
        out.push_back("the attitude derived from the leader meets its polynomials to " + Figure(a.derivedFitPixels) +
                      " px at worst (a model is built up to 10 px)");
    }
    return out;
}

std::vector<std::string> BandNotes(const LeaderAgreement& a) {
    std::vector<std::string> out;
    if (!a.bands) return out;
    for (const FileAgreement& f : a.files) {
        // The bound applies to the length of the offset, not to each part: 0.08 px along and 0.08
        // px across make 0.113 px, which earns a note though neither does alone.
        if (f.points == 0 || std::hypot(f.alongPixels, f.acrossPixels) <= kBandModelPixels) continue;
        out.push_back(f.name + ": band " + std::to_string(f.ccd) + " lies " + Signed(f.alongPixels) +
                      " px along and " + Signed(f.acrossPixels) + " px across track off the model; its own model: " +
                      "isd --band " + std::to_string(f.ccd) + ", rpc --band " + std::to_string(f.ccd));
    }
    return out;
}

std::vector<std::string> AgreementLines(const LeaderAgreement& a) {
    std::vector<std::string> out;
    for (const FileAgreement& f : a.files) {
        // An uncompared file still gets its line, so the list has one entry for each file.
        if (f.points == 0) {
            out.push_back(FileLabel(a, f) + ": not compared");
            continue;
        }
        out.push_back(FileLabel(a, f) + ": max " + Figure(f.maxPixels) + " px " + Figure(f.maxMetres) +
                      " m, RMS " + Figure(f.rmsPixels) + " px " + Figure(f.rmsMetres) + " m, offset " +
                      Signed(f.alongPixels) + " px along, " + Signed(f.acrossPixels) + " px across");
    }
    return out;
}

std::string AgreementVerdict(const LeaderAgreement& a) {
    const FileAgreement* worst = WorstFile(a);
    // Exactly kLeaderProblemPixels still passes, in step with the strict comparison in
    // AgreementProblems. Only the worst file is named, and a null from WorstFile gives the empty
    // verdict.
    if (worst == nullptr || worst->maxPixels <= kLeaderProblemPixels) return std::string();
    return "lies " + Figure(worst->maxPixels) + " px (" + Figure(worst->maxMetres) + " m) off the leader (" +
           worst->name + ")";
}

Json AgreementJson(const LeaderAgreement& a) {
    // Null, not an object of zeros, which would read as a perfect match.
    if (!a.read) return nullptr;
    Json files = Json::array();
    for (const FileAgreement& f : a.files) {
        Json file{{"file", f.name}, {"ccd", f.ccd}, {"usable", f.usable}, {"points", f.points}};
        if (f.points > 0) {
            // Micro keeps six decimals, so 0.12345678 becomes 0.123457. The keys are absent when
            // no point was compared; "points" of 0 tells the reader why.
            file["maxPixels"] = Micro(f.maxPixels);
            file["rmsPixels"] = Micro(f.rmsPixels);
            file["maxMetres"] = Micro(f.maxMetres);
            file["rmsMetres"] = Micro(f.rmsMetres);
            file["alongPixels"] = Micro(f.alongPixels);
            file["acrossPixels"] = Micro(f.acrossPixels);
        }
        files.push_back(file);
    }
    return Json{{"height", bridges::JsonDouble(a.height)},
                {"gridSize", a.gridSize},
                {"boundPixels", bridges::JsonDouble(kLeaderProblemPixels)},
                {"points", a.points},
                {"maxPixels", Micro(a.maxPixels)},
                {"rmsPixels", Micro(a.rmsPixels)},
                {"maxMetres", Micro(a.maxMetres)},
                {"rmsMetres", Micro(a.rmsMetres)},
                {"derivedFitPixels", a.derivedFitPixels < 0 ? Json(nullptr) : Micro(a.derivedFitPixels)},
                {"files", files},
                {"problems", AgreementProblems(a)}};
}
