// Output gathered into blocks before it goes to the stream: a stream
// insertion costs a sentry and a call into the C library's buffer each
// time, and the flat and JSON forms make several of them a line. The block
// is a plain array, so a piece is one bounds test and a copy, with no call
// into the string class for every key, value and separator.
#ifndef ORVU_HOST_OUTPUT_BUFFER_H
#define ORVU_HOST_OUTPUT_BUFFER_H

#include <cstring>
#include <memory>
#include <ostream>
#include <string_view>

class OutputBuffer {
public:
    explicit OutputBuffer(std::ostream& out) : out_(out), block_(new char[kBlock]) {}
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;
    // What was gathered reaches the stream even when a command stops early.
    ~OutputBuffer() { Flush(); }

    void Put(std::string_view text) {
        if (text.size() > kBlock - used_) return PutLarge(text);
        std::memcpy(block_.get() + used_, text.data(), text.size());
        used_ += text.size();
    }
    void Put(char c) {
        if (used_ == kBlock) Flush();
        block_[used_++] = c;
    }
    // Room for n bytes that the caller writes at once and then commits:
    // the block's space, emptied first when it lacks room, or null for a
    // piece longer than a block (which then goes through Put).
    char* Room(size_t n) {
        if (n > kBlock - used_) {
            Flush();
            if (n > kBlock) return nullptr;
        }
        return block_.get() + used_;
    }
    void Commit(size_t n) { used_ += n; }
    void Spaces(size_t count) {
        while (count > 0) {
            if (used_ == kBlock) Flush();
            const size_t n = count < kBlock - used_ ? count : kBlock - used_;
            std::memset(block_.get() + used_, ' ', n);
            used_ += n;
            count -= n;
        }
    }
    void Flush() {
        if (used_ == 0) return;
        out_.write(block_.get(), static_cast<std::streamsize>(used_));
        used_ = 0;
    }

private:
    // A piece that does not fit: what is gathered goes first, then a piece
    // longer than a block goes straight to the stream.
    void PutLarge(std::string_view text) {
        Flush();
        if (text.size() >= kBlock) {
            out_.write(text.data(), static_cast<std::streamsize>(text.size()));
            return;
        }
        std::memcpy(block_.get(), text.data(), text.size());
        used_ = text.size();
    }

    static constexpr size_t kBlock = size_t{64} * 1024;
    std::ostream& out_;
    std::unique_ptr<char[]> block_;
    size_t used_ = 0;
};

#endif
