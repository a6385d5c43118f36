// Command lines for std::system and popen in tests, for the shell each
// system has: sh on POSIX, cmd.exe on Windows. Paths in tests hold no
// double quote, so one double-quoted word is enough for cmd.exe.
#ifndef ORVU_TESTS_SUPPORT_SHELL_COMMAND_H
#define ORVU_TESTS_SUPPORT_SHELL_COMMAND_H

#include <string>

// One argument, quoted for the shell.
inline std::string ShellWord(const std::string& text) {
#ifdef _WIN32
    return "\"" + text + "\"";
#else
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
#endif
}

// The line as std::system or popen must be given it. cmd.exe /c drops the
// first and the last quote of a line that starts with one, so the line is
// wrapped in one more pair there.
inline std::string ShellLine(const std::string& line) {
#ifdef _WIN32
    return "\"" + line + "\"";
#else
    return line;
#endif
}

// Where output goes to be dropped.
inline std::string NullDevice() {
#ifdef _WIN32
    return "NUL";
#else
    return "/dev/null";
#endif
}

// The program of the build's bin folder, as the shell names it.
inline std::string ProgramWord(const std::string& binDir, const std::string& tool) {
#ifdef _WIN32
    return ShellWord(binDir + "/" + tool + ".exe");
#else
    return ShellWord(binDir + "/" + tool);
#endif
}

#endif
