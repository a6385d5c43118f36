// The leader's geolocation file by file (leader_geolocation.h): which block
// each image file's polynomial is, and which scene columns it serves.
#include "ceos/leader_geolocation.h"

#include <cmath>
#include <cstring>
#include <new>

#include "ceos/ceos_reader_state.h"
#include "ceos/derive_sensor.h"
#include "host/ceos_reader.h"

namespace ceos {

namespace {

// PRISM's CCD files lie side by side, each less this many columns at
// either edge (docs/geometry.md).
constexpr int64_t kFileBorder = 16;

void PlaceFile(const CeosReaderState& state, const LayoutFacts& facts, const PolynomialLayout& layout,
               uint32_t block, CeosLeaderFile* file) {
    const double lastSceneColumn = state.leader.scene.numColumns - 1.0;
    file->firstColumn = 0.0;
    file->lastColumn = lastSceneColumn;
    file->columnShift = 0.0;
    if (!facts.filesSideBySide) return;
    const int64_t step = facts.filePixels - 2 * kFileBorder;
    const int64_t k = int64_t(block) - int64_t(layout.firstBlock);
    file->firstColumn = std::fmax(0.0, static_cast<double>(k * step));
    file->lastColumn = std::fmin(lastSceneColumn, static_cast<double>((k + 1) * step - 1));
    if (!layout.sceneWide) file->columnShift = SceneColumn(layout, block, 0.0);
}

bool Serves(const CeosReaderState& state, const PolynomialLayout& layout, uint32_t block) {
    const LeaderData& leader = state.leader;
    if (block >= PolynomialSlots(InstrumentOf(leader.scene.sceneId)) || !leader.map.blockSet[block]) return false;
    const PolynomialBlock b{leader.map.polynomials[block], block};
    const double span = layout.sceneWide ? leader.scene.numColumns - 1.0 : double(layout.filePixels - 1);
    uint32_t offset = 0;
    return CheckBlock(b, span, leader.scene.numRows - 1.0, &offset).empty();
}

}  // namespace

void GeolocationOf(const CeosReaderState& state, CeosLeaderGeolocation* out) {
    *out = CeosLeaderGeolocation{};
    const LeaderData& leader = state.leader;
    if (!leader.map.ok || !leader.scene.columnsSet || !leader.scene.rowsSet) return;
    out->numColumns = leader.scene.numColumns;
    out->numRows = leader.scene.numRows;
    if (state.provenance.attitude.derived) out->derivedFitPixels = state.provenance.fitResidualPixels;
    const LayoutFacts facts = PolynomialFactsOf(state);
    if (facts.blocksMax == 0) return;
    const PolynomialLayout layout = LayoutOf(leader.map.polynomials, facts);
    out->filesOverlay = !facts.filesSideBySide;
    for (size_t i = 0; i < state.images.size(); ++i) {
        const ImageData& image = state.images[i];
        CeosLeaderFile file;
        if (i < state.files.images.size()) file.name = state.files.images[i].name;
        file.ccd = image.ccd;
        const uint32_t block = image.ccd > 0 ? uint32_t(image.ccd - 1) : led::kPolynomialBlocksMax;
        file.usable = image.ok && Serves(state, layout, block);
        if (file.usable) {
            PlaceFile(state, facts, layout, block, &file);
            std::memcpy(file.coefficients, leader.map.polynomials[block], sizeof file.coefficients);
        }
        out->files.push_back(file);
    }
}

}  // namespace ceos

bool CeosLeaderGeolocationOf(const char16_t* volumePath, CeosLeaderGeolocation* out) {
    if (volumePath == nullptr || out == nullptr) return false;
    try {
        if (ceos::LastReadGeolocation(volumePath, out)) return true;
        CeosReader* reader = CeosReader::Create(volumePath);
        if (reader == nullptr) return false;
        reader->Open(u"rb");
        reader->Read();
        CeosReader::Delete(reader);
        return ceos::LastReadGeolocation(volumePath, out);
    } catch (...) {
        *out = CeosLeaderGeolocation{};
        return false;
    }
}

bool CeosLeaderFilePoint(const CeosLeaderFile& file, double sceneColumn, double line, double* latitude,
                         double* longitude) {
    if (!file.usable || latitude == nullptr || longitude == nullptr || !std::isfinite(sceneColumn) ||
        !std::isfinite(line))
        return false;
    double lat = 0, lon = 0;
    ceos::EvaluateGround(ceos::PolynomialBlock{file.coefficients, 0}, sceneColumn - file.columnShift, line,
                         &lat, &lon);
    if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90) return false;
    *latitude = lat;
    *longitude = lon;
    return true;
}
