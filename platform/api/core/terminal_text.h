// Text that came from a dataset or a path, made safe to show: a crafted
// scene ID or folder name must not move the cursor, set the window title
// or forge a line. JSON output is not passed through here: it keeps the
// exact text, escaped as JSON escapes it. Shared by the platform (error
// reports, the terminal view) and the host.
//
// Escaped, in a visible form:
//   C0 controls, DEL and bytes that are not UTF-8   \xHH  (the raw byte)
//   C1 controls U+0080..U+009F, bidirectional
//   overrides U+202A..U+202E and U+2066..U+2069      \uHHHH
// Everything else, backslash included, is kept as it is.
#ifndef ORVU_PLATFORM_TERMINAL_TEXT_H
#define ORVU_PLATFORM_TERMINAL_TEXT_H

#include <string>

#include "host/platform_api.h"

ORVU_PLATFORM_API std::string TerminalSafe(const std::string& bytes);

// A field of a tab-separated line (IANA text/tab-separated-values, which
// allows no tab or line break in a field). Backslash, tab, line feed and
// carriage return become \\, \t, \n and \r; the rest as TerminalSafe.
// Because every literal backslash is doubled, the escapes are lossless:
// undoing \\ \t \n \r \xHH \uHHHH gives back the exact bytes.
ORVU_PLATFORM_API std::string TsvField(const std::string& bytes);

// For JSON, which holds only Unicode text: whether the bytes are
// well-formed UTF-8, and the text with each byte that is not replaced by
// U+FFFD (lossy: keep the raw bytes beside it where they matter).
ORVU_PLATFORM_API bool IsUtf8(const std::string& bytes);
ORVU_PLATFORM_API std::string Utf8Replaced(const std::string& bytes);

#endif
