# SPDX-License-Identifier: MIT
# Cross build for 64-bit Windows with the Debian mingw-w64 toolchain.
# The posix-thread flavour is used so std::thread and friends work; the
# runtime libraries are linked in statically so that a bare wine prefix
# (or a bare Windows machine) needs nothing beyond orvu.dll and
# orvuplatform.dll.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ORVU_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ORVU_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORVU_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ORVU_MINGW_TRIPLET}-windres)
set(CMAKE_OBJDUMP ${ORVU_MINGW_TRIPLET}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${ORVU_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread go into each binary rather than beside it.
set(ORVU_MINGW_STATIC_RUNTIME "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${ORVU_MINGW_STATIC_RUNTIME}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${ORVU_MINGW_STATIC_RUNTIME}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${ORVU_MINGW_STATIC_RUNTIME}")


# g++ 12 reports a false -Wrestrict inside std::basic_string when it inlines
# an append at -O2 (GCC bug 105651); the native build is unaffected.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")
