// One CEOS file of the set, read record by record with positioned reads.
// Each record is checked (length at least 12, within the file, its type)
// before any of its bytes are used.
#ifndef ORVU_PLATFORM_CEOS_RECORD_FILE_H
#define ORVU_PLATFORM_CEOS_RECORD_FILE_H

#include <cstdint>
#include <string>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "ceos/ceos_layout.h"
#include "ceos/ceos_problem.h"
#include "core/native_file.h"

namespace ceos {

// Bytes that are read into before they are looked at: growing the buffer
// leaves the new bytes as they are instead of zeroing them first.
template <typename T>
struct UninitializedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind { using other = UninitializedAllocator<U>; };
    UninitializedAllocator() = default;
    template <typename U>
    UninitializedAllocator(const UninitializedAllocator<U>&) {}
    template <typename U>
    void construct(U* p) { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) { ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...); }
};
using ReadBuffer = std::vector<uint8_t, UninitializedAllocator<uint8_t>>;

// A record's bytes (perhaps only its first part) and where it came from.
struct Record {
    ReadBuffer bytes;
    uint32_t number = 0;     // 1-based position in the file
    uint64_t offset = 0;     // of its first byte in the file
    uint32_t length = 0;     // as its header gives it
    uint8_t type = 0;
    // Set when the record lies whole in the file but its type code is not
    // the one expected: length and type are filled, so a caller can step
    // over it.
    bool wrongType = false;
};

// What a caller expects of the next record.
struct RecordSpec {
    const char* kind;        // for the reason text, e.g. "platform position"
    int type;                // required type code, or -1 for any
    uint32_t minLength;      // the bytes the caller will look at
    uint32_t maxLength;      // bound of what is read into memory
    uint32_t readBytes;      // 0: the whole record; else only this many
};

class RecordFile {
public:
    // False, with the reason kept, when the path is missing or unreadable.
    bool Open(const std::u16string& path, const std::u16string& name, Problem* problem);
    // Open followed by ReadWhole(limit), with the first read made before the
    // size is known: a file shorter than that read needs no size query.
    bool OpenWhole(const std::u16string& path, const std::u16string& name, uint64_t limit,
                   Problem* problem);
    const std::u16string& Name() const { return name_; }
    uint64_t Size() const { return file_.Size(); }
    // Reads the record that starts at offset. False, reason kept, when the
    // record is malformed or the file ends early.
    bool ReadRecord(uint64_t offset, uint32_t number, const RecordSpec& spec, Record* out,
                    Problem* problem) const;
    // For a file read record by record to its end: fetches the whole file in
    // one read when it is at most limit bytes, so that its records come from
    // memory. Without it (or when the read fails) each record is read alone.
    void ReadWhole(uint64_t limit);
    // Fetches the file's first bytes (at most length, fewer when the file
    // is shorter) in one read, for a caller that knows which records lie
    // there; records within them then come from memory.
    void ReadLeading(uint64_t length);

private:
    static constexpr uint64_t kNoHead = ~uint64_t(0);
    bool Opened(bool open, const std::u16string& path, Problem* problem);
    NativeFile file_;
    std::u16string name_;
    // The header read last and where it starts.
    mutable uint8_t head_[header::kLength] = {};
    mutable uint64_t headOffset_ = kNoHead;
    // The file's first bytes after ReadWhole or ReadLeading, else empty.
    ReadBuffer leading_;
    // Copies [offset, offset + length) from leading_ and reads what lies
    // past it from the file, so that no byte is fetched twice.
    bool Fetch(uint64_t offset, uint8_t* out, size_t length) const;
};

}  // namespace ceos

#endif
