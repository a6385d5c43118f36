#include "synth_temp_dir.h"

#include <atomic>
#include <filesystem>
#include <unistd.h>

TempDir::TempDir(const std::string& tag) {
    static std::atomic<int> counter{0};
    const auto base = std::filesystem::temp_directory_path();
    path_ = (base / ("orvu-synth-" + tag + "-" + std::to_string(getpid()) + "-" +
                     std::to_string(counter++))).string();
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}
