// The report's panels made from what the reader says of the dataset: where
// each record came from and what is missing, the image files one by one,
// and the model against the leader's own geolocation.
#ifndef ORVU_HOST_REPORT_DATASET_PANELS_H
#define ORVU_HOST_REPORT_DATASET_PANELS_H

#include <string>
#include <utility>
#include <vector>

#include "bridges/metadata/agreement_report.h"
#include "orvu/generic_params.h"
#include "report/dataset_facts.h"
#include "report/svg.h"

// <section id="completeness">: the source of every part of the records
// (label, source; a source starting "derived" is marked as derived), every
// problem the reader found, and how far the model lies from the leader's
// own geolocation.
std::string CompletenessBox(const std::vector<std::pair<std::string, std::string>>& sources,
                            const std::vector<std::string>& readerProblems,
                            const LeaderAgreement& agreement);

// <section id="image-files">: the table image-files.
std::string ImageFilesPanel(const std::vector<ImageFileRow>& images);

// Where side-by-side CCD files meet on the ground: one line per seam, from
// the first row to the last at height 0. None unless the files' inner
// columns (each less 16 at either edge) make up the scene's width.
std::vector<PlotSeries> FileSeams(const GenericPushbroomParams* params,
                                  const std::vector<ImageFileRow>& images);

// <section id="geolocation">: the plot plot-geolocation, the figures and
// the table geolocation-files (each file's figures and offsets).
std::string GeolocationPanel(const LeaderAgreement& agreement);

#endif
