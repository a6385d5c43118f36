// A fresh directory under the system's temporary folder, removed with the object.
#ifndef ORVU_TESTS_SYNTH_TEMP_DIR_H
#define ORVU_TESTS_SYNTH_TEMP_DIR_H

#include <string>

class TempDir {
public:
    explicit TempDir(const std::string& tag);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

#endif
