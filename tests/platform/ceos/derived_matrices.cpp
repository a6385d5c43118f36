// The derivation's inertial to Earth-fixed rotation at the UTC instants
// given on stdin, one "year month day hour minute seconds" a line, for
// derived_matrices_check.py to hold against Debian's python3-erfa. Prints a
// line per instant: "ok" and the nine elements row by row as 64-bit
// patterns, or "refused" when the derivation turns the instant down.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "ceos/derive_conversion.h"

int main() {
    UtcDateTime utc{};
    while (std::scanf("%" SCNd32 " %" SCNd32 " %" SCNd32 " %" SCNd32 " %" SCNd32 " %lf", &utc.year, &utc.month,
                      &utc.day, &utc.hour, &utc.minute, &utc.seconds) == 6) {
        double m[9];
        if (!ceos::DerivedInertialToEarthFixed(utc, m)) {
            std::puts("refused");
            continue;
        }
        std::fputs("ok", stdout);
        for (double v : m) {
            uint64_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            std::printf(" %016" PRIx64, bits);
        }
        std::putchar('\n');
    }
    return std::ferror(stdin) ? 1 : 0;
}
