// std::system and _pclose return the program's exit code itself on Windows.
#ifndef ORVU_TESTS_WINDOWS_COMPAT_SYS_WAIT_H
#define ORVU_TESTS_WINDOWS_COMPAT_SYS_WAIT_H

#define WIFEXITED(status) ((status) != -1)
#define WEXITSTATUS(status) (status)

#endif
