#include "ceos/leader_agreement.h"

#include <algorithm>
#include <cmath>

#include "core/native_file.h"
#include "orbit/pushbroom_model.h"

namespace {

double Distance(double latA, double lonA, double latB, double lonB, double height) {
    double a[3], b[3];
    PushbroomEarthFixed(latA, lonA, height, a);
    PushbroomEarthFixed(latB, lonB, height, b);
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

double Spaced(double first, double last, int i, int n) {
    return n > 1 ? first + (last - first) * i / (n - 1) : first;
}

// The model both ways at one grid point: its ground point of the pixel,
// against the polynomial's, in metres; and where it puts the polynomial's
// ground point in the image.
bool ComparePoint(const PushbroomModel& model, double height, LeaderGridPoint* p, double* metres) {
    double lat = 0, lon = 0, u = 0, v = 0;
    if (PushbroomImageToGround(&model, p->column, p->row, height, &lat, &lon) != PUSHBROOM_OK ||
        PushbroomGroundToImage(&model, p->latitude, p->longitude, height, &u, &v, nullptr) != PUSHBROOM_OK)
        return false;
    *metres = Distance(lat, lon, p->latitude, p->longitude, height);
    p->columnShift = u - p->column;
    p->rowShift = v - p->row;
    p->compared = true;
    return true;
}

struct Sums {
    double metres = 0, pixels = 0;
};

void Add(FileAgreement* f, const LeaderGridPoint& p, double metres, Sums* sums) {
    const double pixels = std::hypot(p.columnShift, p.rowShift);
    ++f->points;
    f->maxPixels = std::max(f->maxPixels, pixels);
    f->maxMetres = std::max(f->maxMetres, metres);
    sums->metres += metres * metres;
    sums->pixels += pixels * pixels;
    f->acrossPixels += p.columnShift;
    f->alongPixels += p.rowShift;
}

FileAgreement CompareFile(const PushbroomModel& model, const CeosLeaderGeolocation& g, const CeosLeaderFile& file,
                          int n, Sums* sums) {
    FileAgreement f;
    if (!WideToUtf8(file.name.c_str(), &f.name)) f.name = "an image file";
    f.ccd = file.ccd;
    f.usable = file.usable;
    if (!file.usable || g.numRows < 1) return f;
    Sums own;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            LeaderGridPoint p;
            p.column = Spaced(file.firstColumn, file.lastColumn, i, n);
            p.row = Spaced(0.0, g.numRows - 1.0, j, n);
            if (!CeosLeaderFilePoint(file, p.column, p.row, &p.latitude, &p.longitude)) continue;
            double metres = 0;
            if (ComparePoint(model, g.height, &p, &metres)) Add(&f, p, metres, &own);
            f.grid.push_back(p);
        }
    }
    if (f.points > 0) {
        f.rmsMetres = std::sqrt(own.metres / f.points);
        f.rmsPixels = std::sqrt(own.pixels / f.points);
        f.acrossPixels /= f.points;
        f.alongPixels /= f.points;
    }
    sums->metres += own.metres;
    sums->pixels += own.pixels;
    return f;
}

}  // namespace

LeaderAgreement CompareWithLeader(const PushbroomModel& model, const CeosLeaderGeolocation& g, int n) {
    LeaderAgreement a;
    a.read = !g.files.empty();
    a.bands = g.filesOverlay;
    a.height = g.height;
    a.gridSize = n;
    a.derivedFitPixels = g.derivedFitPixels;
    Sums sums;
    for (const CeosLeaderFile& file : g.files) {
        a.files.push_back(CompareFile(model, g, file, n, &sums));
        const FileAgreement& f = a.files.back();
        a.points += f.points;
        a.maxPixels = std::max(a.maxPixels, f.maxPixels);
        a.maxMetres = std::max(a.maxMetres, f.maxMetres);
    }
    if (a.points > 0) {
        a.rmsMetres = std::sqrt(sums.metres / a.points);
        a.rmsPixels = std::sqrt(sums.pixels / a.points);
    }
    return a;
}

LeaderAgreement CompareWithLeader(const PushbroomModel& model, const char16_t* volumePath, int n) {
    CeosLeaderGeolocation g;
    if (!CeosLeaderGeolocationOf(volumePath, &g)) return LeaderAgreement{};
    return CompareWithLeader(model, g, n);
}

LeaderAgreement CompareWithLeader(const GenericPushbroomParams* params, const char16_t* volumePath, int n) {
    PushbroomModel model;
    if (params == nullptr || PushbroomModelInit(params, &model) != PUSHBROOM_OK) return LeaderAgreement{};
    return CompareWithLeader(model, volumePath, n);
}

const FileAgreement* WorstFile(const LeaderAgreement& a) {
    const FileAgreement* worst = nullptr;
    for (const FileAgreement& f : a.files)
        if (f.points > 0 && (worst == nullptr || f.maxPixels > worst->maxPixels)) worst = &f;
    return worst;
}

