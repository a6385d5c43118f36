// Exports of dataset recognition. Each is a firewall: nothing thrown inside
// reaches the host, which then gets the "not recognised" answer.
#include "metadata/recognition.h"
#include "orvu/orvu.h"

extern "C" ORVU_EXPORT int32_t orvuIsFileValid(const char16_t* path, const char16_t* dir,
                                               int32_t* flag) {
    try {
        return IsFileValid(path, dir, flag);
    } catch (...) {
        if (flag != nullptr) *flag = 0;
        return 0;
    }
}

extern "C" ORVU_EXPORT NameList* orvuIdentifySupportFiles(const char16_t* path,
                                                          const char16_t* dir, int32_t* flag) {
    try {
        return IdentifySupportFiles(path, dir, flag);
    } catch (...) {
        if (flag != nullptr) *flag = 0;
        return nullptr;
    }
}
