// What the host says of the model against the leader's geolocation
// (ceos/leader_agreement.h): the problems, the lines and the JSON that
// explain, check, check -r, metadata and report show.
#ifndef ORVU_BRIDGES_METADATA_AGREEMENT_REPORT_H
#define ORVU_BRIDGES_METADATA_AGREEMENT_REPORT_H

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "ceos/leader_agreement.h"

// A file whose polynomial lies further than this from the model is a
// problem worth naming; so is a derived attitude that fits worse.
constexpr double kLeaderProblemPixels = 0.5;
// A band further than this off the model is worth a model of its own.
constexpr double kBandModelPixels = 0.1;

// One line per file further than kLeaderProblemPixels off (or with nothing
// compared), and for a derived attitude that fits worse than that.
std::vector<std::string> AgreementProblems(const LeaderAgreement& agreement);
// One line per band further than kBandModelPixels off, with its remedy.
std::vector<std::string> BandNotes(const LeaderAgreement& agreement);
// One line per file: its figures and offsets.
std::vector<std::string> AgreementLines(const LeaderAgreement& agreement);
// "lies 27.1 px (67.9 m) off the leader (IMG-02-...)" for check; empty
// when every file is within kLeaderProblemPixels.
std::string AgreementVerdict(const LeaderAgreement& agreement);
// The figures, files and problems; null when nothing could be compared.
nlohmann::ordered_json AgreementJson(const LeaderAgreement& agreement);

#endif
