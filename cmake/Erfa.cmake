# SPDX-License-Identifier: MIT
# ERFA, the C edition of the IAU's SOFA routines: the reader derives the
# precession-nutation matrices with it when a dataset's supplementary file
# does not carry them in our layout. Native builds need it; the Windows
# cross build compiles it from Debian's source (cmake/ErfaFromSource.cmake)
# unless ORVU_ERFA_FROM_SOURCE is off, which gives a platform that says so
# instead of deriving the matrices. The platform links ERFA's static library
# with the project's trigonometry (cmake/ErfaPortableTrig.cmake).
if(CMAKE_CROSSCOMPILING AND WIN32)
  option(ORVU_ERFA_FROM_SOURCE "Fetch and compile ERFA for the Windows build" ON)
  if(ORVU_ERFA_FROM_SOURCE)
    include(${CMAKE_CURRENT_LIST_DIR}/ErfaFromSource.cmake)
    include(${CMAKE_CURRENT_LIST_DIR}/ErfaPortableTrig.cmake)
    return()
  endif()
endif()
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND AND NOT CMAKE_CROSSCOMPILING)
  pkg_check_modules(ERFA QUIET IMPORTED_TARGET erfa)
endif()
set(ORVU_ERFA_FOUND OFF)
if(ERFA_FOUND)
  set(ORVU_ERFA_FOUND ON)
  add_library(orvu_erfa INTERFACE)
  target_link_libraries(orvu_erfa INTERFACE PkgConfig::ERFA)
  target_compile_definitions(orvu_erfa INTERFACE ORVU_HAVE_ERFA=1)
else()
  find_path(ERFA_INCLUDE_DIR erfa.h)
  find_library(ERFA_LIBRARY erfa)
  if(ERFA_INCLUDE_DIR AND ERFA_LIBRARY)
    set(ORVU_ERFA_FOUND ON)
    add_library(orvu_erfa INTERFACE)
    target_include_directories(orvu_erfa INTERFACE ${ERFA_INCLUDE_DIR})
    target_link_libraries(orvu_erfa INTERFACE ${ERFA_LIBRARY})
    target_compile_definitions(orvu_erfa INTERFACE ORVU_HAVE_ERFA=1)
  elseif(CMAKE_CROSSCOMPILING)
    message(STATUS "ERFA not found for the target: derived conversion matrices are left out")
    add_library(orvu_erfa INTERFACE)
    target_compile_definitions(orvu_erfa INTERFACE ORVU_HAVE_ERFA=0)
  else()
    message(FATAL_ERROR "ERFA (erfa.h and liberfa) was not found. It derives the precession-"
                        "nutation matrices of datasets without our supplementary file. Install "
                        "it (Debian: apt-get install liberfa-dev, or scripts/setup-deps.sh) or "
                        "point CMAKE_PREFIX_PATH at it.")
  endif()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/ErfaPortableTrig.cmake)
