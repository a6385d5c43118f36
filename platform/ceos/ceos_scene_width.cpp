// The scene width the image files make: PRISM's CCD files side by side,
// each less 16 columns at either edge; AVNIR-2's bands each the whole line.
#include <string>

#include "ceos/ceos_reader_state.h"

namespace ceos {

namespace {

constexpr int64_t kCcdOverlap = 32;  // 16 columns at either edge

bool StartsWith(const std::string& text, const char* upper, const char* lower) {
    const std::string u(upper), l(lower);
    return text.compare(0, u.size(), u) == 0 || text.compare(0, l.size(), l) == 0;
}

// 0 when any image file was not read or the widths do not make a line.
int64_t FilesWidth(const std::vector<ImageData>& images, bool prism) {
    if (images.empty()) return 0;
    int64_t sum = 0;
    for (const ImageData& i : images) {
        if (!i.ok || i.pixels <= (prism && images.size() > 1 ? kCcdOverlap : 0)) return 0;
        if (!prism && i.pixels != images.front().pixels) return 0;
        sum += prism && images.size() > 1 ? i.pixels - kCcdOverlap : i.pixels;
    }
    return prism ? sum : images.front().pixels;
}

}  // namespace

void CheckSceneWidth(CeosReaderState* state) {
    SceneHeaderData& scene = state->leader.scene;
    if (!scene.ok) return;
    // Without a scene ID that names the sensor the files' arrangement is
    // unknown: nothing to compare.
    const bool prism = StartsWith(scene.sceneId, "ALPSM", "alpsm");
    if (!prism && !StartsWith(scene.sceneId, "ALAV", "alav")) return;
    const int64_t width = FilesWidth(state->images, prism);
    // A bad leader field stays unset (its problem is noted): the model's
    // line is the leader's to give, the files only confirm it.
    if (width <= 0 || width > INT32_MAX || !scene.columnsSet) return;
    if (scene.numColumns != width) {
        state->problem.NoteFile(state->files.leader.name, "pixels per line " + std::to_string(scene.numColumns) +
                                                      " is not the " + std::to_string(width) +
                                                      " scene columns that the image files make");
    }
}

}  // namespace ceos
