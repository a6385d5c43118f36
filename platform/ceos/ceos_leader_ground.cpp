// The leader's own geolocation, as hosts compare a model with it: the
// image-to-ground polynomial of the block that covers a scene column.
#include <cmath>

#include "ceos/ceos_reader_state.h"
#include "ceos/derive_sensor.h"
#include "host/ceos_reader.h"

namespace ceos {

LayoutFacts PolynomialFactsOf(const CeosReaderState& state) {
    const Instrument instrument = InstrumentOf(state.leader.scene.sceneId);
    LayoutFacts facts;
    facts.blocksMax = PolynomialSlots(instrument);
    facts.filesSideBySide = instrument != Instrument::Avnir2;
    const int32_t lowest = LowestCcd(state);
    facts.firstBlock = lowest > 1 ? uint32_t(lowest - 1) : 0;
    facts.files = uint32_t(state.images.size());
    for (const ImageData& image : state.images)
        if (image.ok) facts.filePixels = image.pixels;
    return facts;
}

}  // namespace ceos

int32_t CeosReader::LeaderGroundPoint(double sceneColumn, double line, double* latitude,
                                      double* longitude) const {
    if (state_ == nullptr || !state_->read || latitude == nullptr || longitude == nullptr) return -1;
    const ceos::LeaderData& leader = state_->leader;
    const ceos::LayoutFacts facts = ceos::PolynomialFactsOf(*state_);
    if (!leader.map.ok || !leader.scene.columnsSet || !leader.scene.rowsSet || facts.blocksMax == 0 ||
        !std::isfinite(sceneColumn) || !std::isfinite(line)) {
        return -1;
    }
    const ceos::PolynomialLayout layout = ceos::LayoutOf(leader.map.polynomials, facts);
    uint32_t block = 0;
    double fileColumn = 0;
    ceos::FileColumn(layout, sceneColumn, &block, &fileColumn);
    if (block >= ceos::led::kPolynomialBlocksMax || !leader.map.blockSet[block]) return -1;
    const ceos::PolynomialBlock b{leader.map.polynomials[block], block};
    const double span = layout.sceneWide ? leader.scene.numColumns - 1.0 : double(facts.filePixels - 1);
    uint32_t offset = 0;
    if (!ceos::CheckBlock(b, span, leader.scene.numRows - 1.0, &offset).empty()) return -1;
    double lat = 0, lon = 0;
    ceos::EvaluateGround(b, fileColumn, line, &lat, &lon);
    if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90) return -1;
    *latitude = lat;
    *longitude = lon;
    return 0;
}
