# SPDX-License-Identifier: MIT
# The ERFA the platform links: the static library (Debian's liberfa.a, or
# the Windows build's own from Debian's source) copied with its calls to
# the C library's sines, cosines and arctangents renamed to ours
# (cmake/erfa-trig.syms, platform/ceos/erfa_trig.cpp). glibc and the
# Windows runtime round some of those differently in the last bit; inside
# the precession-nutation matrix and the sidereal angle such a bit reaches
# the attitude fitted to a leader, so with the libraries' own functions the
# two builds derive other model bits on some dates. ERFA's own arithmetic
# is otherwise basic operations, sqrt and fmod, which every system rounds
# alike; Debian compiles it with -O2, SSE2 and no FMA, as the Windows build
# compiles its copy, and with no option that reorders floating point. The
# routines are still ERFA's; only where a sine comes from changes.
# orvu-synth and the tests that check against ERFA keep the plain library
# (orvu_erfa).
add_library(orvu_erfa_portable INTERFACE)
if(NOT ORVU_ERFA_FOUND)
  target_link_libraries(orvu_erfa_portable INTERFACE orvu_erfa)
  return()
endif()

if(TARGET orvu_erfa_static)
  set(ORVU_ERFA_PLAIN_ARCHIVE $<TARGET_FILE:orvu_erfa_static>)
  set(orvu_erfa_built orvu_erfa_static)
  get_target_property(orvu_erfa_includes orvu_erfa_static INTERFACE_INCLUDE_DIRECTORIES)
else()
  find_library(ORVU_ERFA_STATIC_LIBRARY NAMES liberfa.a HINTS ${ERFA_LIBRARY_DIRS})
  if(NOT ORVU_ERFA_STATIC_LIBRARY)
    message(FATAL_ERROR "ERFA's static library (liberfa.a) was not found. The platform links a "
                        "copy of it whose trigonometry is the project's own, so that every build "
                        "derives the same bits. Debian's liberfa-dev ships it (scripts/setup-deps.sh); "
                        "or point CMAKE_PREFIX_PATH at an ERFA built with its static library.")
  endif()
  set(ORVU_ERFA_PLAIN_ARCHIVE ${ORVU_ERFA_STATIC_LIBRARY})
  set(orvu_erfa_built ${ORVU_ERFA_STATIC_LIBRARY})
  find_path(ORVU_ERFA_INCLUDE_DIR erfa.h HINTS ${ERFA_INCLUDE_DIRS})
  set(orvu_erfa_includes ${ORVU_ERFA_INCLUDE_DIR})
endif()
if(NOT CMAKE_OBJCOPY)
  message(FATAL_ERROR "objcopy (binutils) was not found: the platform's copy of ERFA needs it")
endif()

set(ORVU_ERFA_PORTABLE_ARCHIVE ${CMAKE_BINARY_DIR}/deps/erfa-portable/liborvu_erfa_portable.a)
set(orvu_erfa_renames ${PROJECT_SOURCE_DIR}/cmake/erfa-trig.syms)
add_custom_command(OUTPUT ${ORVU_ERFA_PORTABLE_ARCHIVE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/deps/erfa-portable
  COMMAND ${CMAKE_OBJCOPY} --redefine-syms=${orvu_erfa_renames} ${ORVU_ERFA_PLAIN_ARCHIVE}
          ${ORVU_ERFA_PORTABLE_ARCHIVE}
  DEPENDS ${orvu_erfa_built} ${orvu_erfa_renames}
  COMMENT "ERFA with the project's trigonometry"
  VERBATIM)
add_custom_target(orvu_erfa_portable_archive DEPENDS ${ORVU_ERFA_PORTABLE_ARCHIVE})
target_include_directories(orvu_erfa_portable SYSTEM INTERFACE ${orvu_erfa_includes})
target_link_libraries(orvu_erfa_portable INTERFACE ${ORVU_ERFA_PORTABLE_ARCHIVE})
target_compile_definitions(orvu_erfa_portable INTERFACE ORVU_HAVE_ERFA=1)
add_dependencies(orvu_erfa_portable orvu_erfa_portable_archive)
if(NOT WIN32)
  # ERFA's names stay inside the platform library: a program that links
  # the system's liberfa as well keeps its own.
  target_link_options(orvu_erfa_portable INTERFACE "LINKER:--exclude-libs,liborvu_erfa_portable.a")
endif()
