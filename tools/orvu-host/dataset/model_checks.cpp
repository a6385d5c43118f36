#include "dataset/model_checks.h"

#include <cmath>
#include <sstream>

#include "output/text.h"

namespace {

// "year:month:day" with all three numbers non-zero.
bool DateIsSet(const char16_t* text) {
    const std::string date = Utf8(text);
    std::istringstream in(date);
    long year = 0, month = 0, day = 0;
    char colon1 = 0, colon2 = 0;
    in >> year >> colon1 >> month >> colon2 >> day;
    return !in.fail() && colon1 == ':' && colon2 == ':' && year > 0 && month > 0 && day > 0;
}

bool Positive(double value) { return std::isfinite(value) && value > 0.0; }

std::string Number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

std::vector<std::string> ModelProblems(const GenericPushbroomParams& p) {
    std::vector<std::string> problems;
    if (!DateIsSet(p.dateText)) {
        problems.push_back("no sweep start date (" +
                           (p.dateText != nullptr ? Utf8(p.dateText) : std::string("none")) + ")");
    }
    if (!Positive(p.scanLineInterval))
        problems.push_back("scan line interval " + Number(p.scanLineInterval) + " s");
    if (p.numColumns <= 0 || p.numRows <= 0) {
        problems.push_back("scene of " + std::to_string(p.numColumns) + " x " +
                           std::to_string(p.numRows) + " pixels");
    }
    if (!Positive(p.sensorScalar)) problems.push_back("focal length " + Number(p.sensorScalar) + " m");
    if (!Positive(p.pixelSize)) problems.push_back("detector pitch " + Number(p.pixelSize) + " m");
    if (p.sampleCount <= 0 || p.samples == nullptr) problems.push_back("no orbit samples");
    return problems;
}

std::string TrackCoverage(const GenericPushbroomParams& p) {
    if (p.sampleCount <= 0 || p.samples == nullptr || !Positive(p.scanLineInterval) || p.numRows <= 0) return "";
    const double last = p.numRows - 1.0;
    const double from = std::ceil(p.samples[0].time / p.scanLineInterval);
    const double to = std::floor(p.samples[p.sampleCount - 1].time / p.scanLineInterval);
    if (from <= 0.0 && to >= last) return "";
    const double first = std::fmax(from, 0.0), end = std::fmin(to, last);
    std::ostringstream text;
    text << "the orbit track covers ";
    if (first > end) {
        text << "none of the scene's " << p.numRows << " rows";
    } else {
        text << "rows " << static_cast<long long>(first) << " to " << static_cast<long long>(end) << " of the scene's "
             << p.numRows;
    }
    text << "; beyond them the model extrapolates or has no answer";
    return text.str();
}

std::string JoinProblems(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& problem : problems) text += (text.empty() ? "" : ", ") + problem;
    return text;
}
