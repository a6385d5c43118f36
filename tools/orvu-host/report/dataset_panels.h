// The report's panels made from what the reader says of the dataset: where
// each record came from and what is missing, the image files one by one,
// and the model against the leader's own geolocation.
#ifndef ORVU_HOST_REPORT_DATASET_PANELS_H
#define ORVU_HOST_REPORT_DATASET_PANELS_H

#include <string>
#include <utility>
#include <vector>

#include "orvu/generic_params.h"
#include "report/dataset_facts.h"
#include "report/svg.h"

// <section id="completeness">: the source of every part of the records
// (label, source; a source starting "derived" is marked as derived) and
// every problem the reader found.
std::string CompletenessBox(const std::vector<std::pair<std::string, std::string>>& sources,
                            const std::vector<std::string>& readerProblems);

// <section id="image-files">: the table image-files.
std::string ImageFilesPanel(const std::vector<ImageFileRow>& images);

// The model at height 0 against the leader's polynomial points.
struct GeolocationFigures {
    int points = 0;
    double maxMetres = 0, rmsMetres = 0, maxPixels = 0, rmsPixels = 0;
};
GeolocationFigures CompareWithLeader(const GenericPushbroomParams* params,
                                     const std::vector<LeaderPoint>& grid,
                                     std::vector<double>* columnShift, std::vector<double>* rowShift);

// Where side-by-side CCD files meet on the ground: one line per seam, from
// the first row to the last at height 0. None unless the files' inner
// columns (each less 16 at either edge) make up the scene's width.
std::vector<PlotSeries> FileSeams(const GenericPushbroomParams* params,
                                  const std::vector<ImageFileRow>& images);

// <section id="geolocation">: the plot plot-geolocation and the figures.
std::string GeolocationPanel(const GenericPushbroomParams* params,
                             const std::vector<LeaderPoint>& grid);

#endif
