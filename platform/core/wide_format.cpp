// printf-like formatting into a new wide text. The text is measured in a
// first pass and written in a second, so nothing is ever written past the
// block. A conversion this formatter does not know is copied literally and
// takes no argument, so a bad format never reads a missing one.
#include <cstdarg>
#include <cstdio>

#include "host/host_core.h"

namespace {

// Counts characters, and stores them too once it has a block.
struct Sink {
    char16_t* out = nullptr;
    size_t length = 0;
    void Put(char16_t c) {
        if (out != nullptr) out[length] = c;
        ++length;
    }
    void PutAscii(const char* text) {
        for (; *text != 0; ++text) Put(static_cast<unsigned char>(*text));
    }
};

struct Conversion {
    char kind = 0;       // 's', 'd', 'f', '%' or 0 for unknown
    int precision = 6;   // for 'f'
    size_t length = 0;   // characters of the format it spans, '%' included
};

// Reads the conversion starting at format[0] == '%'.
Conversion ParseConversion(const char16_t* format) {
    Conversion c;
    size_t i = 1;
    if (format[i] == u'%' || format[i] == u's' || format[i] == u'd') {
        c.kind = static_cast<char>(format[i]);
        c.length = i + 1;
        return c;
    }
    if (format[i] == u'.') {
        ++i;
        int digits = 0, precision = 0;
        while (format[i] >= u'0' && format[i] <= u'9' && digits < 2) {
            precision = precision * 10 + (format[i] - u'0');
            ++i;
            ++digits;
        }
        if (digits == 0) return c;
        c.precision = precision;
    }
    if (format[i] == u'l') ++i;
    if (format[i] != u'f') return c;
    c.kind = 'f';
    c.length = i + 1;
    return c;
}

void PutDouble(Sink* sink, double value, int precision) {
    // 309 integer digits, a sign, a point and at most 99 decimals fit.
    char text[512];
    std::snprintf(text, sizeof text, "%.*f", precision, value);
    sink->PutAscii(text);
}

void PutConversion(Sink* sink, const Conversion& conversion, va_list* args) {
    switch (conversion.kind) {
    case '%': sink->Put(u'%'); break;
    case 'd': {
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(va_arg(*args, int32_t)));
        sink->PutAscii(text);
        break;
    }
    case 's': {
        const char16_t* text = va_arg(*args, const char16_t*);
        if (text == nullptr) text = u"(null)";
        for (; *text != 0; ++text) sink->Put(*text);
        break;
    }
    case 'f': PutDouble(sink, va_arg(*args, double), conversion.precision); break;
    default: break;
    }
}

void Render(Sink* sink, const char16_t* format, va_list* args) {
    for (size_t i = 0; format[i] != 0;) {
        if (format[i] != u'%') {
            sink->Put(format[i++]);
            continue;
        }
        Conversion c = ParseConversion(format + i);
        if (c.kind == 0) {
            sink->Put(format[i++]);  // the '%'; what follows is plain text
            continue;
        }
        PutConversion(sink, c, args);
        i += c.length;
    }
}

}  // namespace

extern "C" char16_t* WideFormat(const char16_t* format, HostError** error, ...) {
    if (format == nullptr) format = u"";
    va_list args;
    va_start(args, error);
    va_list measure;
    va_copy(measure, args);
    Sink counter;
    Render(&counter, format, &measure);
    va_end(measure);

    Sink writer;
    writer.out = static_cast<char16_t*>(HostAlloc(counter.length + 1, sizeof(char16_t)));
    if (writer.out == nullptr) {
        va_end(args);
        if (error != nullptr) {
            *error = ErrorNew(u"WideFormat", 1, 2, *error, u"Out of memory formatting a text");
        }
        return nullptr;
    }
    Render(&writer, format, &args);
    va_end(args);
    writer.out[writer.length] = 0;
    return writer.out;
}
