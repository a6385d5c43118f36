// The report page of one dataset: a summary, SVG plots of the footprint,
// ground track, angles, positions and velocities, and the metadata window
// as the toolkit renders it. Built from records the plug-in handed out;
// nothing here owns or frees them.
#ifndef ORVU_HOST_REPORT_PAGE_H
#define ORVU_HOST_REPORT_PAGE_H

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "orvu/generic_params.h"
#include "orvu/records.h"
#include "bridges/metadata/agreement_report.h"
#include "report/dataset_facts.h"

struct ReportInput {
    std::string datasetPath;                        // UTF-8, as given
    std::string hostVersion;
    const SensorMetaData* metadata = nullptr;       // may be null
    const GenericPushbroomParams* params = nullptr; // may be null
    std::string windowPage;                         // the window as a full HTML page, or ""
    // Where each supplementary part came from (label, source): a SUP record
    // or "derived ..."; empty when unknown.
    std::vector<std::pair<std::string, std::string>> recordSources;
    std::string sensorShown;  // the sensor type the data bears out (sensor_shown.h), or ""
    // Instead of windowPage, for a window too large to hold as text: its
    // style sheet, and a writer of its sections straight into the file.
    std::string windowStyle;
    std::function<bool(std::FILE*)> writeWindow;
    std::vector<std::string> problems;              // what is missing and why; shown on top
    DatasetFacts facts;                             // what the reader says beyond the records
    LeaderAgreement leader;                         // the model against the leader's geolocation
};

// GRS80 geodetic latitude and longitude in degrees, height in metres, of an
// Earth-fixed point; false for the Earth's centre or a non-finite point.
bool EarthFixedToLatLon(const double point[3], double* latitudeDeg, double* longitudeDeg,
                        double* height);

// Seconds from `from` to `to`; false when either is absent or not a date.
bool SecondsBetween(const UtcDateTime* from, const UtcDateTime* to, double* seconds);

// The part of a toolkit page between <body> and </body>, and its <style>;
// empty when the page does not have that shape.
std::string PageBody(const std::string& page, std::string* style);

// The whole page: UTF-8, self-contained (inline CSS and SVG, no scripts).
std::string ReportPage(const ReportInput& input);
// The same page written to the file as it is made; with writeWindow set
// the window's sections never exist as one text. False when a write failed.
bool WriteReportPage(const ReportInput& input, std::FILE* file);

#endif
