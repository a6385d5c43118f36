// Letter-case folding for dataset and file names, whose kinds and scene
// parts are ASCII. Every other character, Latin-1 letters among them, is
// left alone, so such names still differ by case as they do on disk.
#ifndef ORVU_PLATFORM_ASCII_CASE_H
#define ORVU_PLATFORM_ASCII_CASE_H

inline char16_t AsciiLower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

#endif
