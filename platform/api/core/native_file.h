/* File-system access from wide paths. Paths become native (UTF-8 on POSIX,
 * UTF-16 on Windows) only here, at the system call. Shared by the platform
 * (reader, UI toolkit) and the tools. */
#ifndef ORVU_PLATFORM_NATIVE_FILE_H
#define ORVU_PLATFORM_NATIVE_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/platform_api.h"

/* UTF-16 <-> UTF-8, the one codec of the platform and the tools. Overlong
 * forms, encoded surrogates, code points above U+10FFFF, cut sequences and
 * unpaired surrogates are never decoded: a path refuses them (false, *out
 * untouched, and a NUL byte too, so a path never silently names another
 * file); a display text replaces each with U+FFFD. */
ORVU_PLATFORM_API bool WideToUtf8(const char16_t* wide, std::string* out);
ORVU_PLATFORM_API bool Utf8ToWide(const std::string& utf8, std::u16string* out);
ORVU_PLATFORM_API std::string WideToUtf8Replacing(const std::u16string& wide);
/* NUL bytes become U+FFFD as well: a wide text ends at its first zero. */
ORVU_PLATFORM_API std::u16string Utf8ToWideReplacing(const std::string& utf8);

/* A read-only file opened from a wide path. Reads are positioned so that
 * a caller fetches just the bytes it needs. */
class ORVU_PLATFORM_API NativeFile {
public:
    NativeFile() = default;
    ~NativeFile();
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;

    /* False when the path cannot be converted, is not a regular file, or
     * cannot be opened; the file's size is taken at open. */
    bool Open(const char16_t* path);
    void Close();
    bool IsOpen() const { return handle_ >= 0; }
    uint64_t Size() const { return size_; }
    /* Open, then the file's first bytes (up to capacity) in one read into
     * buffer, *got of them. A read that comes back short at offset 0 is the
     * end of a regular file, so a small file is sized by that read and never
     * asked for its kind; only a full, empty or failed read asks, and
     * refuses what is not a regular file as Open does. */
    bool OpenReadingAhead(const char16_t* path, uint8_t* buffer, size_t capacity, size_t* got);
    /* Reads exactly length bytes at offset; false when fewer are there. */
    bool ReadAt(uint64_t offset, void* buffer, size_t length) const;

private:
    intptr_t handle_ = -1;
    uint64_t size_ = 0;
};

/* Kind of the entry at a wide path, following symbolic links. */
enum class NativeEntry { Missing, RegularFile, Directory, Other };
ORVU_PLATFORM_API NativeEntry NativeEntryKind(const char16_t* path);

#endif
