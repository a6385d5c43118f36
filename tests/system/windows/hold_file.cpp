// Holds one file open, as another program on the machine would, until its
// standard input closes. Usage: orvu-hold-file PATH ACCESS SHARING
// ACCESS: read, write or delete (write and delete include read).
// SHARING: any of the letters r, w, d (read, write, delete), or "none".
// Prints "held" once the file is open; exits 1 if it cannot be opened.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fputs("usage: orvu-hold-file PATH read|write|delete SHARING\n", stderr);
        return 2;
    }
    DWORD access = GENERIC_READ;
    if (std::wcscmp(argv[2], L"write") == 0) access |= GENERIC_WRITE;
    if (std::wcscmp(argv[2], L"delete") == 0) access |= DELETE;
    DWORD share = 0;
    for (const wchar_t* c = argv[3]; *c != 0; ++c) {
        if (*c == L'r') share |= FILE_SHARE_READ;
        if (*c == L'w') share |= FILE_SHARE_WRITE;
        if (*c == L'd') share |= FILE_SHARE_DELETE;
    }
    HANDLE file = CreateFileW(argv[1], access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "orvu-hold-file: cannot open (error %lu)\n", GetLastError());
        return 1;
    }
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    char ignored[64];
    while (std::fread(ignored, 1, sizeof ignored, stdin) > 0) {
    }
    CloseHandle(file);
    return 0;
}
