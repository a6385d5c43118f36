// Read-only files and entry kinds from wide paths; the path becomes native
// only here, at the system call.
#include "core/native_file.h"

#include <string>

#ifdef _WIN32
#include <windows.h>
#include <sys/stat.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

NativeFile::~NativeFile() { Close(); }

#ifdef _WIN32

namespace {
const wchar_t* AsNative(const char16_t* path) { return reinterpret_cast<const wchar_t*>(path); }

bool HasUnpairedSurrogate(const char16_t* path) {
    std::string ignored;
    return !WideToUtf8(path, &ignored);
}
}  // namespace

bool NativeFile::Open(const char16_t* path) {
    Close();
    if (path == nullptr || HasUnpairedSurrogate(path)) return false;
    // Every sharing flag: a program that holds the file open for writing,
    // renaming or deleting (a copier, a synchronising client) must not keep
    // us from reading it; a sharing violation is then its refusal, not ours.
    HANDLE h = CreateFileW(AsNative(path), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &size) || size.QuadPart < 0) {
        CloseHandle(h);
        return false;
    }
    handle_ = reinterpret_cast<intptr_t>(h);
    size_ = static_cast<uint64_t>(size.QuadPart);
    return true;
}

void NativeFile::Close() {
    if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = -1;
    size_ = 0;
}

bool NativeFile::ReadAt(uint64_t offset, void* buffer, size_t length) const {
    if (handle_ == -1 || offset > size_ || length > size_ - offset) return false;
    auto* out = static_cast<unsigned char*>(buffer);
    while (length > 0) {
        DWORD chunk = length > (1u << 30) ? (1u << 30) : static_cast<DWORD>(length);
        OVERLAPPED at = {};
        at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD got = 0;
        if (!ReadFile(reinterpret_cast<HANDLE>(handle_), out, chunk, &got, &at) || got == 0) {
            return false;
        }
        out += got;
        offset += got;
        length -= got;
    }
    return true;
}

bool NativeFile::OpenReadingAhead(const char16_t* path, uint8_t* buffer, size_t capacity,
                                  size_t* got) {
    *got = 0;
    if (!Open(path)) return false;
    const size_t wanted = static_cast<size_t>(capacity < size_ ? capacity : size_);
    if (ReadAt(0, buffer, wanted)) *got = wanted;
    return true;
}

NativeEntry NativeEntryKind(const char16_t* path) {
    if (path == nullptr || HasUnpairedSurrogate(path)) return NativeEntry::Missing;
    struct _stat64 info;
    if (_wstat64(AsNative(path), &info) != 0) return NativeEntry::Missing;
    if ((info.st_mode & S_IFMT) == S_IFREG) return NativeEntry::RegularFile;
    if ((info.st_mode & S_IFMT) == S_IFDIR) return NativeEntry::Directory;
    return NativeEntry::Other;
}

#else

bool NativeFile::Open(const char16_t* path) {
    Close();
    std::string native;
    if (!WideToUtf8(path, &native)) return false;
    // Non-blocking, so that a FIFO or device is refused instead of waited on.
    int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        ::close(fd);
        return false;
    }
    handle_ = fd;
    size_ = static_cast<uint64_t>(info.st_size);
    return true;
}

void NativeFile::Close() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
    handle_ = -1;
    size_ = 0;
}

bool NativeFile::ReadAt(uint64_t offset, void* buffer, size_t length) const {
    if (handle_ < 0 || offset > size_ || length > size_ - offset) return false;
    auto* out = static_cast<unsigned char*>(buffer);
    while (length > 0) {
        ssize_t got = ::pread(static_cast<int>(handle_), out, length, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        out += got;
        offset += static_cast<uint64_t>(got);
        length -= static_cast<size_t>(got);
    }
    return true;
}

bool NativeFile::OpenReadingAhead(const char16_t* path, uint8_t* buffer, size_t capacity,
                                  size_t* got) {
    *got = 0;
    Close();
    std::string native;
    if (!WideToUtf8(path, &native)) return false;
    int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    ssize_t read = -1;
    do {
        read = capacity == 0 ? 0 : ::pread(fd, buffer, capacity, 0);
    } while (read < 0 && errno == EINTR);
    if (read > 0 && static_cast<size_t>(read) < capacity) {
        handle_ = fd;
        size_ = static_cast<uint64_t>(read);
        *got = static_cast<size_t>(read);
        return true;
    }
    // Full, empty or failed: the file's kind and size decide.
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        ::close(fd);
        return false;
    }
    handle_ = fd;
    size_ = static_cast<uint64_t>(info.st_size);
    const uint64_t kept = read > 0 ? static_cast<uint64_t>(read) : 0;
    *got = static_cast<size_t>(kept < size_ ? kept : size_);
    return true;
}

NativeEntry NativeEntryKind(const char16_t* path) {
    std::string native;
    try {
        if (!WideToUtf8(path, &native)) return NativeEntry::Missing;
    } catch (...) {
        return NativeEntry::Missing;
    }
    struct stat info;
    if (::stat(native.c_str(), &info) != 0) return NativeEntry::Missing;
    if (S_ISREG(info.st_mode)) return NativeEntry::RegularFile;
    if (S_ISDIR(info.st_mode)) return NativeEntry::Directory;
    return NativeEntry::Other;
}

#endif
