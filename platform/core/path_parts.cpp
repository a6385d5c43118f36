// Parts of a path: directory (with its separator), file name, stem and
// extension. Results are cut to the buffer and always terminated.
//
// A leading dot of a file name does not start an extension: ".profile" has
// the stem ".profile" and no extension.
#include <cstring>

#include "host/host_core.h"

namespace {

bool IsSeparator(char16_t c) {
#ifdef _WIN32
    return c == u'\\' || c == u'/';
#else
    return c == u'/';
#endif
}

// Index just past the last separator (0 when there is none).
int32_t FileNameStart(const char16_t* path, int32_t length) {
    for (int32_t i = length; i > 0; --i) {
        if (IsSeparator(path[i - 1])) return i;
    }
    return 0;
}

// Index of the dot that starts the extension within [start, length), or
// length when the file name has no extension.
int32_t ExtensionDot(const char16_t* path, int32_t start, int32_t length) {
    for (int32_t i = length - 1; i > start; --i) {
        if (path[i] == u'.') return i;
    }
    return length;
}

void CopyCut(const char16_t* from, int32_t count, char16_t* buffer, int32_t capacity) {
    if (buffer == nullptr || capacity <= 0) return;
    int32_t n = count < capacity - 1 ? count : capacity - 1;
    if (n > 0) std::memcpy(buffer, from, static_cast<size_t>(n) * sizeof(char16_t));
    buffer[n] = 0;
}

}  // namespace

extern "C" void PathDirectory(const char16_t* path, char16_t* buffer, int32_t capacity) {
    if (path == nullptr) path = u"";
    int32_t length = WideLength(path);
    CopyCut(path, FileNameStart(path, length), buffer, capacity);
}

extern "C" void PathFileName(const char16_t* path, char16_t* buffer, int32_t capacity) {
    if (path == nullptr) path = u"";
    int32_t length = WideLength(path);
    int32_t start = FileNameStart(path, length);
    CopyCut(path + start, length - start, buffer, capacity);
}

extern "C" void PathStem(const char16_t* path, char16_t* buffer, int32_t capacity) {
    if (path == nullptr) path = u"";
    int32_t length = WideLength(path);
    int32_t start = FileNameStart(path, length);
    int32_t dot = ExtensionDot(path, start, length);
    CopyCut(path + start, dot - start, buffer, capacity);
}

extern "C" void PathExtension(const char16_t* path, char16_t* buffer, int32_t capacity) {
    if (path == nullptr) path = u"";
    int32_t length = WideLength(path);
    int32_t dot = ExtensionDot(path, FileNameStart(path, length), length);
    int32_t from = dot < length ? dot + 1 : length;
    CopyCut(path + from, length - from, buffer, capacity);
}
