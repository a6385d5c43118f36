// The second source of the supplementary records: when the SUP file is
// missing or not in our layout, the sensor record comes from the constants
// table, the conversion matrices from the time of each ephemeris point, and
// the attitude from the leader's polynomials and ephemeris.
#include <cstring>

#include "ceos/ceos_parsers.h"
#include "ceos/ceos_reader_state.h"
#include "ceos/derive_attitude.h"
#include "ceos/derive_conversion.h"
#include "ceos/derive_sensor.h"

namespace ceos {

namespace {

std::u16string Wide(const std::string& text) {
    std::u16string out;
    for (unsigned char c : text) out.push_back(char16_t(c < 0x80 ? c : '?'));
    return out;
}

// "derived (<SUP> is missing): <method>" or "... layout is not ours ...".
std::u16string Derived(const CeosReaderState* state, const std::string& method) {
    const char* why = state->provenance.layout == SupLayout::Missing ? " is missing): " : " layout is not ours): ";
    return u"derived (" + state->files.supplement.name + Wide(why + method);
}

// "<SUP>: <layout>; the records cannot be derived: <leader reason>".
void NoteFailure(CeosReaderState* state, const DeriveFailure& failure) {
    Problem leader;
    if (failure.record == 0) {
        leader.NoteFile(state->files.leader.name, failure.what);
    } else {
        leader.NoteRecord(state->files.leader.name, failure.record, failure.kind, failure.offset, failure.what);
    }
    const char* layout = state->provenance.layout == SupLayout::Missing ? "file is missing" : "layout is not ours";
    state->problem.NoteText(state->files.supplement.name + Wide(std::string(": ") + layout +
                                                        "; the records cannot be derived: ") +
                        leader.Text());
}

bool DeriveConversion(CeosReaderState* state) {
    ConversionData c;
    const EphemerisData& e = state->leader.ephemeris;
    if (!DerivedConversionAvailable()) {
        NoteFailure(state, {0, "", 0, "this build has no ERFA to derive the conversion matrices"});
        return false;
    }
    for (size_t k = 0; k < e.points.size(); ++k) {
        MatrixPair pair;
        pair.pointIndex = int32_t(k);
        if (!DerivedSecondMatrix(e.points[k].time, pair.second)) {
            NoteFailure(state, {led::kPlatformPositionRecord, "platform position", led::kFirstYear.offset,
                            "point " + std::to_string(k) + " has a time ERFA cannot convert"});
            return false;
        }
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col) pair.first[r * 3 + col] = pair.second[col * 3 + r];
        c.pairs.push_back(pair);
    }
    c.ok = true;
    state->sup.conversion = std::move(c);
    state->provenance.conversion = {true, Derived(state, DerivedConversionMethod())};
    return true;
}

}  // namespace

bool SupplementIsOurs(const RecordFile& file) {
    Problem ignored;
    Record d;
    const RecordSpec spec{"supplementary file descriptor", descriptor::kDescriptorType,
                          sup::kRecordCount.End(), 1024 * 1024, 0};
    if (!file.ReadRecord(0, 1, spec, &d, &ignored)) return true;
    return std::memcmp(d.bytes.data() + sup::kClass.offset, sup::kClassCode, 4) == 0;
}

void NoteReadSources(CeosReaderState* state) {
    const std::u16string& name = state->files.supplement.name;
    auto text = [&](uint32_t record) { return name + Wide(" record " + std::to_string(record)); };
    if (state->sup.conversion.ok) state->provenance.conversion = {false, text(state->sup.conversion.recordNumber)};
    if (state->sup.attitude.ok) state->provenance.attitude = {false, text(state->sup.attitude.recordNumber)};
    if (state->sup.sensor.ok) state->provenance.sensor = {false, text(state->sup.sensor.recordNumber)};
}

void DeriveSupplement(CeosReaderState* state) {
    state->sup = SupData{};
    const LeaderData& leader = state->leader;
    if (!leader.scene.ok || !leader.ephemeris.ok || !state->sweepSet || !leader.map.scanRateSet) {
        // The leader's (or the images') own reason is already kept: the SUP
        // is named as it stands, with nothing derived.
        state->problem.NoteFile(state->files.supplement.name, state->provenance.layout == SupLayout::Missing
                                                          ? "file is missing"
                                                          : "layout is not ours, and the leader gives nothing to "
                                                            "derive its records from");
        return;
    }
    const Instrument instrument = InstrumentOf(leader.scene.sceneId);
    SensorData sensor = SensorConstants(instrument, leader.scene.numColumns);
    if (!sensor.ok) {
        NoteFailure(state, {led::kSceneHeaderRecord, "scene header", led::kSceneId.offset,
                        "scene ID \"" + leader.scene.sceneId + "\" names no instrument of the constants table"});
        return;
    }
    if (!DeriveConversion(state)) return;
    DeriveInput in;
    in.leader = &leader;
    in.sweepStart = state->sweepStart;
    const LayoutFacts facts = PolynomialFactsOf(*state);
    in.polynomialSlots = facts.blocksMax;
    in.filesSideBySide = facts.filesSideBySide;
    in.firstBlock = facts.firstBlock;
    in.files = facts.files;
    in.sensor = sensor;
    in.filePixels = facts.filePixels;
    DeriveResult r = DeriveAttitude(in);
    if (!r.ok) {
        state->sup = SupData{};
        state->provenance.conversion = PartSource{};
        NoteFailure(state, r.failure);
        return;
    }
    state->sup.sensor = sensor;
    state->sup.attitude = std::move(r.attitude);
    state->provenance.fitResidualPixels = r.worstResidualPixels;
    state->provenance.sensor = {true, Derived(state, std::string("constants table, ") + InstrumentName(instrument))};
    state->provenance.attitude = {
        true, Derived(state, "Wahba fit (Davenport q-method) of the leader's image-to-ground polynomials "
                      "and ephemeris, worst residual " +
                      std::to_string(r.worstResidualPixels) + " pixels")};
}

}  // namespace ceos
