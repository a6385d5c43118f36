#include "record_buffer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace synth {

RecordBuffer::RecordBuffer(uint32_t sequence, const ceos::RecordCode& code, uint32_t length,
                           uint8_t fill)
    : bytes_(length, fill) {
    if (length < ceos::header::kLength) throw std::logic_error("record shorter than its header");
    B4(ceos::header::kSequence, static_cast<int32_t>(sequence));
    B1(ceos::header::kSubtype1.offset, code.subtype1);
    B1(ceos::header::kType.offset, code.type);
    B1(ceos::header::kSubtype2.offset, code.subtype2);
    B1(ceos::header::kSubtype3.offset, code.subtype3);
    B4(ceos::header::kRecordLength, static_cast<int32_t>(length));
}

void RecordBuffer::Need(uint32_t end) const {
    if (end > bytes_.size()) throw std::logic_error("field beyond the record");
}

void RecordBuffer::Place(uint32_t offset, uint32_t width, const std::string& text) {
    Need(offset + width);
    if (text.size() > width) throw std::logic_error("text wider than its field: " + text);
    std::memset(bytes_.data() + offset, ' ', width);
    std::memcpy(bytes_.data() + offset, text.data(), text.size());
}

void RecordBuffer::Ascii(const ceos::Field& field, const std::string& text) {
    Place(field.offset, field.width, text);
}

void RecordBuffer::Integer(const ceos::Field& field, int64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%*lld", static_cast<int>(field.width), static_cast<long long>(value));
    Place(field.offset, field.width, text);
}

std::string FixedText(double value, uint32_t width, int maxDecimals) {
    char text[64];
    for (int decimals = maxDecimals; decimals >= 0; --decimals) {
        const int n = std::snprintf(text, sizeof text, "%*.*f", static_cast<int>(width), decimals, value);
        if (n > 0 && static_cast<uint32_t>(n) <= width) return text;
    }
    throw std::logic_error("number too wide for its field");
}

std::string ExponentText(double value, uint32_t width) {
    char text[64];
    for (int digits = 16; digits >= 1; --digits) {
        const int n = std::snprintf(text, sizeof text, "%*.*E", static_cast<int>(width), digits, value);
        if (n > 0 && static_cast<uint32_t>(n) <= width) return text;
    }
    throw std::logic_error("number too wide for its field");
}

double RecordBuffer::Fixed(const ceos::Field& field, double value, int maxDecimals) {
    const std::string text = FixedText(value, field.width, maxDecimals);
    Place(field.offset, field.width, text);
    return std::strtod(text.c_str(), nullptr);
}

double RecordBuffer::Exponent(const ceos::Field& field, double value) {
    const std::string text = ExponentText(value, field.width);
    Place(field.offset, field.width, text);
    return std::strtod(text.c_str(), nullptr);
}

void RecordBuffer::B1(uint32_t offset, uint8_t value) {
    Need(offset + 1);
    bytes_[offset] = value;
}

void RecordBuffer::B2(const ceos::Field& field, uint16_t value) {
    Need(field.offset + 2);
    bytes_[field.offset] = static_cast<uint8_t>(value >> 8);
    bytes_[field.offset + 1] = static_cast<uint8_t>(value);
}

void RecordBuffer::B4(const ceos::Field& field, int32_t value) {
    Need(field.offset + 4);
    const uint32_t u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes_[field.offset + i] = static_cast<uint8_t>(u >> (24 - 8 * i));
}

void RecordBuffer::B8(uint32_t offset, double value) {
    Need(offset + 8);
    uint64_t u = 0;
    std::memcpy(&u, &value, 8);
    for (int i = 0; i < 8; ++i) bytes_[offset + i] = static_cast<uint8_t>(u >> (56 - 8 * i));
}

void Append(std::vector<uint8_t>& out, const RecordBuffer& record) {
    out.insert(out.end(), record.Bytes().begin(), record.Bytes().end());
}

}  // namespace synth
