#include "synth_dataset.h"

#include <filesystem>
#include <stdexcept>

#include "synth_writers.h"

namespace synth {

std::vector<std::string> WriteDataset(const Scene& scene) {
    std::error_code error;
    std::filesystem::create_directories(scene.options.outDir, error);
    if (error) throw std::runtime_error("cannot create " + scene.options.outDir + ": " + error.message());
    std::vector<std::string> paths;
    paths.push_back(WriteVolume(scene, PlanFiles(scene)));
    paths.push_back(WriteLeader(scene));
    std::vector<Histogram> histograms;
    for (const std::string& p : WriteImages(scene, &histograms)) paths.push_back(p);
    paths.push_back(WriteTrailer(scene, histograms));
    if (scene.options.supplement == Supplement::Ours) paths.push_back(WriteSupplement(scene));
    if (scene.options.supplement == Supplement::Foreign) paths.push_back(WriteForeignSupplement(scene));
    paths.push_back(WriteTruth(scene));
    return paths;
}

}  // namespace synth
