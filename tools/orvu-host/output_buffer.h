// Output gathered into blocks before it goes to the stream: a stream
// insertion costs a sentry and a call into the C library's buffer each
// time, and the flat and JSON forms make several of them a line.
#ifndef ORVU_HOST_OUTPUT_BUFFER_H
#define ORVU_HOST_OUTPUT_BUFFER_H

#include <ostream>
#include <string>
#include <string_view>

class OutputBuffer {
public:
    explicit OutputBuffer(std::ostream& out) : out_(out) { text_.reserve(kBlock + 4096); }
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;
    // What was gathered reaches the stream even when a command stops early.
    ~OutputBuffer() { Flush(); }

    void Put(std::string_view text) {
        text_.append(text.data(), text.size());
        if (text_.size() >= kBlock) Flush();
    }
    void Put(char c) {
        text_.push_back(c);
        if (text_.size() >= kBlock) Flush();
    }
    void Spaces(size_t count) { text_.append(count, ' '); }
    void Flush() {
        if (text_.empty()) return;
        out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
        text_.clear();
    }

private:
    static constexpr size_t kBlock = size_t{64} * 1024;
    std::ostream& out_;
    std::string text_;
};

#endif
