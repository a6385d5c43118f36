#include "ceos/ceos_record_file.h"

#include "ceos/ceos_fields.h"

#include <algorithm>
#include <cstring>

namespace ceos {

bool RecordFile::Open(const std::u16string& path, const std::u16string& name, Problem* problem) {
    name_ = name;
    headOffset_ = kNoHead;
    leading_.clear();
    return Opened(file_.Open(path.c_str()), path, problem);
}

bool RecordFile::OpenWhole(const std::u16string& path, const std::u16string& name,
                           uint64_t limit, Problem* problem) {
    // Below the heap's threshold for mapping blocks of their own, so the
    // buffer costs no system call; the volume, leader and supplementary
    // files of a scene are smaller.
    constexpr size_t kAhead = size_t{64} * 1024;
    name_ = name;
    headOffset_ = kNoHead;
    leading_.resize(kAhead);
    size_t got = 0;
    const bool open = file_.OpenReadingAhead(path.c_str(), leading_.data(), kAhead, &got);
    leading_.resize(got);
    if (!Opened(open, path, problem)) return false;
    const uint64_t have = leading_.size();
    if (have < file_.Size() && file_.Size() <= limit) {
        leading_.resize(size_t(file_.Size()));
        if (!file_.ReadAt(have, leading_.data() + have, leading_.size() - have)) leading_.resize(size_t(have));
    }
    return true;
}

bool RecordFile::Opened(bool open, const std::u16string& path, Problem* problem) {
    // The open itself tells a readable regular file; the kind of entry is
    // asked only to say why one is not.
    if (!open) {
        leading_.clear();
        const NativeEntry kind = NativeEntryKind(path.c_str());
        if (kind == NativeEntry::Missing) {
            problem->NoteFile(name_, "file is missing");
        } else if (kind != NativeEntry::RegularFile) {
            problem->NoteFile(name_, "not a regular file");
        } else {
            problem->NoteFile(name_, "cannot be opened for reading");
        }
        return false;
    }
    if (file_.Size() == 0) {
        problem->NoteFile(name_, "file is empty");
        return false;
    }
    return true;
}

bool RecordFile::ReadRecord(uint64_t offset, uint32_t number, const RecordSpec& spec,
                            Record* out, Problem* problem) const {
    uint8_t head[header::kLength];
    if (offset > file_.Size() || file_.Size() - offset < header::kLength) {
        problem->NoteRecord(name_, number, spec.kind, 0,
                            "file ends at byte " + std::to_string(file_.Size()) + ", before the record");
        return false;
    }
    // A caller that looks at a record's header before reading the record
    // gets the header from the first read, not from the file again.
    if (offset + sizeof head <= leading_.size()) {
        std::memcpy(head, leading_.data() + offset, sizeof head);
    } else if (headOffset_ == offset) {
        std::memcpy(head, head_, sizeof head);
    } else {
        if (!Fetch(offset, head, sizeof head)) {
            problem->NoteRecord(name_, number, spec.kind, 0, "read failed: the file shrank or cannot be read");
            return false;
        }
        std::memcpy(head_, head, sizeof head);
        headOffset_ = offset;
    }
    const uint32_t length = BigU32(head + header::kRecordLength.offset);
    const uint8_t type = head[header::kType.offset];
    const uint64_t lengthAt = header::kRecordLength.offset;
    if (length < header::kLength) {
        problem->NoteRecord(name_, number, spec.kind, lengthAt,
                            "record length " + std::to_string(length) + " is below 12");
        return false;
    }
    if (length > file_.Size() - offset) {
        problem->NoteRecord(name_, number, spec.kind, lengthAt,
                            "record length " + std::to_string(length) + " runs past the end of the file");
        return false;
    }
    out->wrongType = false;
    if (spec.type >= 0 && type != spec.type) {
        problem->NoteRecord(name_, number, spec.kind, header::kType.offset,
                            "record type " + std::to_string(type) + " where " +
                                std::to_string(spec.type) + " belongs");
        out->number = number;
        out->offset = offset;
        out->length = length;
        out->type = type;
        out->wrongType = true;
        return false;
    }
    if (length < spec.minLength || length > spec.maxLength) {
        problem->NoteRecord(name_, number, spec.kind, lengthAt,
                            "record length " + std::to_string(length) + " is outside " +
                                std::to_string(spec.minLength) + ".." + std::to_string(spec.maxLength));
        return false;
    }
    const uint32_t wanted =
        spec.readBytes == 0 || spec.readBytes > length ? length : spec.readBytes;
    out->bytes.resize(wanted);
    const uint32_t fromHead = wanted < header::kLength ? wanted : header::kLength;
    std::memcpy(out->bytes.data(), head, fromHead);
    if (wanted > fromHead &&
        !Fetch(offset + fromHead, out->bytes.data() + fromHead, wanted - fromHead)) {
        problem->NoteRecord(name_, number, spec.kind, 0, "read failed: the file shrank or cannot be read");
        return false;
    }
    out->number = number;
    out->offset = offset;
    out->length = length;
    out->type = type;
    return true;
}

void RecordFile::ReadWhole(uint64_t limit) {
    leading_.clear();
    if (!file_.IsOpen() || file_.Size() > limit) return;
    leading_.resize(size_t(file_.Size()));
    if (!file_.ReadAt(0, leading_.data(), leading_.size())) leading_.clear();
}

void RecordFile::ReadLeading(uint64_t length) {
    leading_.clear();
    if (!file_.IsOpen()) return;
    leading_.resize(size_t(length < file_.Size() ? length : file_.Size()));
    if (!file_.ReadAt(0, leading_.data(), leading_.size())) leading_.clear();
}

bool RecordFile::Fetch(uint64_t offset, uint8_t* out, size_t length) const {
    if (offset < leading_.size()) {
        const size_t cached = std::min<size_t>(length, size_t(leading_.size() - offset));
        std::memcpy(out, leading_.data() + offset, cached);
        offset += cached;
        out += cached;
        length -= cached;
    }
    return length == 0 || file_.ReadAt(offset, out, length);
}

}  // namespace ceos
