// orvu-synth: writes a synthetic ALOS PRISM or AVNIR-2 Level 1B1 file set.
#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "internal_error.h"
#include "synth_dataset.h"
#include "utf8_main.h"

namespace {

int RunSynth(int argc, char** argv) {
    Utf8Arguments utf8(argc, argv);
    CLI::App app{"Writes a synthetic ALOS PRISM or AVNIR-2 Level 1B1 CEOS file set"};
    app.allow_windows_style_options(false);  // "/dir" is a path, not an option
    // Answered before any option is checked, so it needs no --out.
    app.set_version_flag("--version", std::string("orvu-synth ") + ORVU_VERSION + " (" +
                                          ORVU_BUILD_TYPE + " build)");
    synth::Options options;
    std::string start = "2006-07-15T01:23:45.500";
    const std::map<std::string, synth::Sensor> sensors{{"prism", synth::Sensor::Prism},
                                                       {"avnir2", synth::Sensor::Avnir2}};
    const std::map<std::string, synth::View> views{
        {"nadir", synth::View::Nadir}, {"forward", synth::View::Forward}, {"backward", synth::View::Backward}};
    app.add_option("--sensor", options.sensor, "prism or avnir2")->transform(CLI::CheckedTransformer(sensors));
    app.add_option("--view", options.view, "PRISM view: nadir, forward or backward")
        ->transform(CLI::CheckedTransformer(views));
    app.add_option("--out", options.outDir, "output directory")->required();
    app.add_option("--lines", options.lines,
                   "image lines (default: PRISM 16000, AVNIR-2 8000, as real scenes)")
        ->check(CLI::Range(static_cast<int64_t>(1), synth::kMaxLines));
    app.add_option("--start", start, "sweep start, YYYY-MM-DDThh:mm:ss.sss (UTC)")->capture_default_str();
    app.add_flag("--lower-case", options.lowerCase, "file names in lower case");
    app.add_flag("--wide", options.wide, "PRISM nadir wide mode: six CCD files of 4992 pixels");
    app.add_flag("--pixels", options.pixels,
                 "write 8-bit image content (a ground checkerboard and bright targets) instead of holes");
    app.add_option("--seed", options.seed, "varies orbit phase and place")->capture_default_str();
    auto* none = app.add_flag_callback("--no-supplement", [&] { options.supplement = synth::Supplement::None; },
                                       "write no SUP file (the reader derives its records)");
    auto* foreign = app.add_flag_callback("--foreign-supplement",
                                          [&] { options.supplement = synth::Supplement::Foreign; },
                                          "write a SUP whose records are not in our layout");
    none->excludes(foreign);
    app.add_option("--turn-camera", options.turnCameraArcsec,
                   "turn the SUP's alignment matrix by ARCSEC about the camera's x axis (the leader "
                   "keeps the true camera)")
        ->check(CLI::Range(-3600.0, 3600.0));
    std::vector<double> bandOffset;
    app.add_option("--band-offset", bandOffset,
                   "N,ALONG,ACROSS: make the leader polynomial of image file N (band or CCD) for a "
                   "detector displaced by ALONG rows and ACROSS columns")
        ->expected(3)
        ->delimiter(',');
    CLI11_PARSE(app, argc, argv);
    if (!bandOffset.empty()) {
        options.offsetBand = static_cast<int32_t>(bandOffset[0]);
        if (options.offsetBand != bandOffset[0] || options.offsetBand < 1) {
            std::fprintf(stderr, "orvu-synth: --band-offset: N must be a band or CCD number\n");
            return 2;
        }
        options.bandAlong = bandOffset[1];
        options.bandAcross = bandOffset[2];
    }

    const auto parsed = synth::ParseInstant(start);
    if (!parsed) {
        std::fprintf(stderr, "orvu-synth: --start: not a time of the form YYYY-MM-DDThh:mm:ss.sss: %s\n",
                     start.c_str());
        return 2;
    }
    options.start = *parsed;
    try {
        const synth::Scene scene = synth::BuildScene(options);
        for (const std::string& path : synth::WriteDataset(scene)) std::printf("%s\n", path.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvu-synth: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return RunGuarded("orvu-synth", [&] { return RunSynth(argc, argv); });
}
