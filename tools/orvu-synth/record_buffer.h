// One CEOS record being composed: fields are placed by the shared layout's
// Field values, never by offsets of our own. ASCII numbers are printed once
// here, so the value a reader recovers is the value of that text.
#ifndef ORVU_SYNTH_RECORD_BUFFER_H
#define ORVU_SYNTH_RECORD_BUFFER_H

#include <cstdint>
#include <string>
#include <vector>

#include "ceos/ceos_layout.h"

namespace synth {

class RecordBuffer {
public:
    // A record of `length` bytes, filled with `fill`, with its 12-byte header.
    RecordBuffer(uint32_t sequence, const ceos::RecordCode& code, uint32_t length, uint8_t fill);

    // Left-justified, blank-padded; text longer than the field is an error.
    void Ascii(const ceos::Field& field, const std::string& text);
    // Right-justified integer.
    void Integer(const ceos::Field& field, int64_t value);
    // Fixed-point with as many decimals as the width allows (at most
    // `maxDecimals`); returns the value of the printed text.
    double Fixed(const ceos::Field& field, double value, int maxDecimals = 12);
    // E-notation with as many significant digits as the width allows.
    double Exponent(const ceos::Field& field, double value);

    void B1(uint32_t offset, uint8_t value);
    void B2(const ceos::Field& field, uint16_t value);
    void B4(const ceos::Field& field, int32_t value);
    void B8(uint32_t offset, double value);
    void B8(const ceos::Field& field, double value) { B8(field.offset, value); }

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    uint32_t Length() const { return static_cast<uint32_t>(bytes_.size()); }

private:
    void Place(uint32_t offset, uint32_t width, const std::string& text);
    void Need(uint32_t end) const;
    std::vector<uint8_t> bytes_;
};

// The texts Fixed and Exponent would print, for callers that need them.
std::string FixedText(double value, uint32_t width, int maxDecimals = 12);
std::string ExponentText(double value, uint32_t width);

// Appends whole records to a byte vector.
void Append(std::vector<uint8_t>& out, const RecordBuffer& record);

}  // namespace synth

#endif
