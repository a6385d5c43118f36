# SPDX-License-Identifier: MIT
# ERFA for the Windows cross build, which has no packaged ERFA: Debian's
# source tarball of the version the Linux build links (liberfa-dev), fetched
# and checked by scripts/fetch-erfa.sh into this build folder once, and
# compiled here into a static library with the same flags as our own code,
# so both builds derive the same matrices. Without it, configuring fails:
# a Windows platform that cannot derive the supplementary records is not
# the product. -DORVU_ERFA_TARBALL=FILE uses a local copy of the tarball
# (checked all the same) instead of downloading.
set(ORVU_ERFA_TARBALL "" CACHE FILEPATH "A local copy of erfa_2.0.0.orig.tar.gz (default: download it)")
set(ORVU_ERFA_DEPS ${CMAKE_BINARY_DIR}/deps/erfa)
execute_process(
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/fetch-erfa.sh ${ORVU_ERFA_DEPS} ${ORVU_ERFA_TARBALL}
  RESULT_VARIABLE fetch_status
  OUTPUT_VARIABLE ORVU_ERFA_SOURCE_DIR
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT fetch_status EQUAL 0)
  message(FATAL_ERROR "ERFA for the Windows build could not be had (the reason is printed above by "
                      "scripts/fetch-erfa.sh).")
endif()

file(GLOB orvu_erfa_sources ${ORVU_ERFA_SOURCE_DIR}/*.c)
list(LENGTH orvu_erfa_sources orvu_erfa_count)
if(orvu_erfa_count LESS 200)
  message(FATAL_ERROR "ERFA sources in ${ORVU_ERFA_SOURCE_DIR}: ${orvu_erfa_count} C files, "
                      "fewer than the release has")
endif()
add_library(orvu_erfa_static STATIC ${orvu_erfa_sources})
set_target_properties(orvu_erfa_static PROPERTIES OUTPUT_NAME erfa
  ARCHIVE_OUTPUT_DIRECTORY ${ORVU_ERFA_DEPS}/lib)
target_include_directories(orvu_erfa_static SYSTEM PUBLIC ${ORVU_ERFA_SOURCE_DIR})
# Its version strings come from autotools' config.h upstream.
target_compile_definitions(orvu_erfa_static PRIVATE PACKAGE_VERSION="2.0.0"
  PACKAGE_VERSION_MAJOR=2 PACKAGE_VERSION_MINOR=0 PACKAGE_VERSION_MICRO=0
  SOFA_VERSION="20210512")
# Someone else's code: its warnings are not ours to fail on.
target_compile_options(orvu_erfa_static PRIVATE -w)

add_library(orvu_erfa INTERFACE)
target_link_libraries(orvu_erfa INTERFACE orvu_erfa_static)
target_compile_definitions(orvu_erfa INTERFACE ORVU_HAVE_ERFA=1)
set(ORVU_ERFA_FOUND ON)
