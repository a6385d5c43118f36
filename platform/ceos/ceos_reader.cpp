// CeosReader's methods: each one a firewall, so that nothing thrown inside
// (bad_alloc from a container) reaches the module.
#include "host/ceos_reader.h"

#include <new>
#include <string>

#include "ceos/ceos_fill.h"
#include "ceos/ceos_reader_state.h"
#include "ceos/leader_geolocation.h"

namespace {

void NoteMemory(CeosReaderState* state) noexcept {
    try {
        if (state != nullptr) state->problem.NoteFile(state->files.volume.name, "memory exhausted");
    } catch (...) {
        // Without memory even the reason cannot be kept; counts stay 0.
    }
}

// Per thread, as the batch check reads datasets on several at once.
struct LastRead {
    bool known = false;
    std::u16string volumePath;
    bool present[3] = {};
    std::u16string text[3];
    CeosLeaderGeolocation geolocation;
    std::u16string problems, refusals, modelRefusals;
};
thread_local LastRead g_lastRead;

void KeepPartSources(const CeosReaderState& state) {
    g_lastRead.known = false;
    const ceos::SupProvenance& p = state.provenance;
    const ceos::PartSource* parts[3] = {&p.conversion, &p.attitude, &p.sensor};
    g_lastRead.volumePath = state.volumePath;
    for (int k = 0; k < 3; ++k) {
        g_lastRead.present[k] = !parts[k]->text.empty();
        g_lastRead.text[k] = parts[k]->text;
    }
    ceos::GeolocationOf(state, &g_lastRead.geolocation);
    g_lastRead.problems = state.problem.All() != nullptr ? state.problem.All() : u"";
    g_lastRead.refusals = state.problem.Refusals() != nullptr ? state.problem.Refusals() : u"";
    g_lastRead.modelRefusals = state.problem.ModelRefusals() != nullptr ? state.problem.ModelRefusals() : u"";
    g_lastRead.known = true;
}

bool ModeIsReadBinary(const char16_t* mode) {
    return mode != nullptr && mode[0] == u'r' && mode[1] == u'b' && mode[2] == 0;
}

}  // namespace

CeosReader* CeosReader::Create(const char16_t* volumePath) {
    if (volumePath == nullptr) return nullptr;
    CeosReader* reader = new (std::nothrow) CeosReader();
    if (reader == nullptr) return nullptr;
    try {
        reader->state_ = new CeosReaderState();
        reader->state_->volumePath = volumePath;
        return reader;
    } catch (...) {
        delete reader;
        return nullptr;
    }
}

void CeosReader::Delete(CeosReader* reader) { delete reader; }

CeosReader::~CeosReader() { delete state_; }

int32_t CeosReader::Open(const char16_t* mode) {
    if (state_ == nullptr || !ModeIsReadBinary(mode)) return -1;
    try {
        if (!state_->opened) ceos::OpenDataset(state_);
        return state_->volume.ok ? 0 : -1;
    } catch (...) {
        NoteMemory(state_);
        return -1;
    }
}

int32_t CeosReader::Read() {
    if (state_ == nullptr) return -1;
    try {
        if (!state_->opened) ceos::OpenDataset(state_);
        if (!state_->read) {
            g_lastRead.known = false;
            ceos::ReadDataset(state_);
            if (state_->read) KeepPartSources(*state_);
        }
        return state_->problem.Any() ? -1 : 0;
    } catch (...) {
        g_lastRead.known = false;
        NoteMemory(state_);
        return -1;
    }
}

int32_t CeosReader::MinCcdNumber() {
    if (state_ == nullptr) return -1;
    try {
        if (!state_->opened) ceos::OpenDataset(state_);
        // Without pointers in the volume the image file names tell.
        if (!(state_->volume.ok && state_->volume.minCcd >= 0)) ceos::FindSiblings(state_);
        return ceos::LowestCcd(*state_);
    } catch (...) {
        NoteMemory(state_);
        return -1;
    }
}

int32_t CeosReader::ImageFileCount() {
    if (state_ == nullptr) return 0;
    try {
        if (!state_->opened) ceos::OpenDataset(state_);
        return state_->volume.ok ? state_->volume.imageFileCount : 0;
    } catch (...) {
        NoteMemory(state_);
        return 0;
    }
}

void CeosReader::GetSceneData(SceneRecord* scene) {
    if (state_ == nullptr || scene == nullptr) return;
    try {
        const CeosReaderState& s = *state_;
        bool ok = ceos::FillSceneHeader(s.leader.scene, scene);
        ok = ceos::FillMapProjection(s.leader.map, scene) && ok;
        ok = ceos::FillRadiometric(s.leader.radiometric, scene) && ok;
        ceos::FillSceneSensor(s.sup.sensor, scene);
        for (const ceos::ImageData& image : s.images) {
            if (image.ok) {
                scene->bitsPerPixel = image.bitsPerPixel;
                break;
            }
        }
        if (s.sweepSet) ok = ceos::FillSweepStart(s.sweepStart, scene) && ok;
        if (!ok) NoteMemory(state_);
    } catch (...) {
        NoteMemory(state_);
    }
}

int32_t CeosReader::ImageCount() const {
    return state_ == nullptr ? 0 : static_cast<int32_t>(state_->images.size());
}

int32_t CeosReader::GetImageLayout(int32_t index, CeosImageLayout* layout) const {
    if (state_ == nullptr || layout == nullptr || index < 0 || index >= ImageCount()) return -1;
    const ceos::ImageData& image = state_->images[static_cast<size_t>(index)];
    if (!image.ok || static_cast<size_t>(index) >= state_->files.images.size()) return -1;
    layout->path = state_->files.images[static_cast<size_t>(index)].path.c_str();
    layout->ccd = image.ccd;
    layout->bitsPerPixel = image.bitsPerPixel;
    layout->lines = image.lines;
    layout->pixels = image.pixels;
    layout->descriptorLength = image.descriptorLength;
    layout->recordLength = image.recordLength;
    layout->prefixBytes = image.prefixBytes;
    layout->suffixBytes = image.suffixBytes;
    layout->firstLineSecondsOfDay = image.scanStartSecondsOfDay;
    return 0;
}

void CeosReader::GetEphemerisData(EphemerisRecord* ephemeris) {
    if (state_ == nullptr || ephemeris == nullptr) return;
    try {
        ephemeris->count = 0;
        if (!state_->ephemerisTied || !ceos::DatasetReadAsOne(*state_)) return;
        if (!ceos::FillEphemeris(state_->leader.ephemeris, state_->sup.conversion, ephemeris)) {
            NoteMemory(state_);
        }
    } catch (...) {
        NoteMemory(state_);
    }
}

void CeosReader::GetAttitudeData(AttitudeRecord* attitude) {
    if (state_ == nullptr || attitude == nullptr) return;
    try {
        if (!ceos::FillAttitude(state_->sup.attitude, attitude)) NoteMemory(state_);
    } catch (...) {
        NoteMemory(state_);
    }
}

void CeosReader::GetSensorData(SensorRecord* sensor) {
    if (state_ == nullptr || sensor == nullptr) return;
    try {
        if (!ceos::FillSensor(state_->sup.sensor, sensor)) NoteMemory(state_);
    } catch (...) {
        NoteMemory(state_);
    }
}

int32_t CeosReader::Close() {
    // Files are held open only while a step reads them; nothing stays open.
    return state_ == nullptr ? -1 : 0;
}

const char16_t* CeosReader::Problem() const {
    return state_ == nullptr ? nullptr : state_->problem.Text();
}

const char16_t* CeosReader::PartSource(int32_t part) const {
    if (state_ == nullptr || !state_->read) return nullptr;
    const ceos::SupProvenance& p = state_->provenance;
    const ceos::PartSource* parts[3] = {&p.conversion, &p.attitude, &p.sensor};
    if (part < 0 || part > 2 || parts[part]->text.empty()) return nullptr;
    return parts[part]->text.c_str();
}

int32_t CeosReader::LastReadPartSources(const char16_t* volumePath, const char16_t* sources[3]) {
    if (volumePath == nullptr || sources == nullptr || !g_lastRead.known) return -1;
    if (g_lastRead.volumePath != volumePath) return -1;
    for (int k = 0; k < 3; ++k) {
        sources[k] = g_lastRead.present[k] ? g_lastRead.text[k].c_str() : nullptr;
    }
    return 0;
}

namespace ceos {

bool LastReadGeolocation(const char16_t* volumePath, CeosLeaderGeolocation* out) {
    if (!g_lastRead.known || g_lastRead.volumePath != volumePath) return false;
    *out = g_lastRead.geolocation;
    return true;
}

}  // namespace ceos

const char16_t* CeosReader::Problems() const {
    return state_ == nullptr ? nullptr : state_->problem.All();
}

const char16_t* CeosReader::Refusals() const {
    return state_ == nullptr ? nullptr : state_->problem.Refusals();
}

const char16_t* CeosReader::ModelRefusals() const {
    return state_ == nullptr ? nullptr : state_->problem.ModelRefusals();
}

int32_t CeosReader::LastReadProblems(const char16_t* volumePath, const char16_t** problems,
                                     const char16_t** refusals, const char16_t** modelRefusals) {
    if (volumePath == nullptr || problems == nullptr || refusals == nullptr || modelRefusals == nullptr ||
        !g_lastRead.known || g_lastRead.volumePath != volumePath) {
        return -1;
    }
    auto text = [](const std::u16string& s) { return s.empty() ? nullptr : s.c_str(); };
    *problems = text(g_lastRead.problems);
    *refusals = text(g_lastRead.refusals);
    *modelRefusals = text(g_lastRead.modelRefusals);
    return 0;
}
