// Put before every test source of the Windows build: the POSIX calls the
// tests use that mingw's C library lacks, each on its Windows equivalent.
#ifndef ORVU_TESTS_WINDOWS_COMPAT_POSIX_EXTRAS_H
#define ORVU_TESTS_WINDOWS_COMPAT_POSIX_EXTRAS_H

#ifdef __cplusplus
#include <direct.h>
#include <io.h>
#include <process.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <sys/wait.h>

// The pattern's XXXXXX are replaced until a new folder is made.
inline char* mkdtemp(char* pattern) {
    size_t n = strlen(pattern);
    if (n < 6) return nullptr;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // rand() starts alike in every process: mix in the process and a count.
        static unsigned calls = 0;
        unsigned value = static_cast<unsigned>(_getpid()) * 2654435761u ^ (++calls * 40503u) ^
                         static_cast<unsigned>(rand()) ^ static_cast<unsigned>(attempt * 7919);
        for (size_t i = n - 6; i < n; ++i) {
            pattern[i] = "abcdefghijklmnopqrstuvwxyz0123456789"[value % 36];
            value = value / 36 * 2654435761u + static_cast<unsigned>(rand());
        }
        if (_mkdir(pattern) == 0) return pattern;
    }
    return nullptr;
}

#define popen _popen
#define pclose _pclose
#endif

#endif
