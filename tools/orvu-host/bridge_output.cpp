#include "bridge_output.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool TargetUsable(const fs::path& target, const std::string& path, std::string* reason) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(target, error);
    if (status.type() == fs::file_type::not_found) return true;
    if (error) {
        *reason = path + ": " + error.message();
        return false;
    }
    if (fs::is_symlink(status)) {
        *reason = path + " is a symbolic link; not written";
        return false;
    }
    if (!fs::is_regular_file(status)) {
        *reason = path + " is not a regular file; not written";
        return false;
    }
    return true;
}

}  // namespace

bool WriteBridgeFile(const std::string& path, const std::string& text, std::string* reason) {
    if (path.empty()) {
        *reason = "no output path";
        return false;
    }
    const fs::path target = fs::u8path(path);
    if (!TargetUsable(target, path, reason)) return false;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    fs::path temporary = target;
    temporary += fs::u8path(".tmp-" + std::to_string(stamp));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            *reason = "cannot write " + path;
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, target, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        *reason = "cannot write " + path + ": " + error.message();
        return false;
    }
    return true;
}
