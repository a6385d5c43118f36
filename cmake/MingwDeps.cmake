# SPDX-License-Identifier: MIT
# What the Windows cross build takes from the build machine.
#
# GoogleTest is built from the sources Debian ships (libgtest-dev puts them
# in /usr/src/googletest), with this toolchain, inside this build: nothing
# is downloaded. CLI11 and nlohmann-json are header-only; only their own
# header folders are put on the include path (never the build machine's
# /usr/include, whose C library headers are not mingw's), and find_package
# finds them through small config files in CMake's redirect folder. Eigen's
# folder is found the same way under /usr/include/eigen3, so both builds
# compile the same Eigen.
#
# Programs built here run under wine through scripts/wine-run.sh, which
# makes the build folder's wine prefix once and runs the program in it.

# M_PI and friends: mingw's math.h hides them in strict C++17 mode.
add_compile_definitions(_USE_MATH_DEFINES)

set(ORVU_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources to build for Windows")

set(ORVU_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)

function(orvu_header_only_package package folder)
  find_path(ORVU_${package}_INCLUDE ${folder} PATHS /usr/include /usr/local/include
            PATH_SUFFIXES ${ARGV3} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ORVU_${package}_INCLUDE)
    message(FATAL_ERROR "${package}: no ${folder}/ header folder on the build machine")
  endif()
  file(MAKE_DIRECTORY ${ORVU_HOST_HEADERS})
  file(CREATE_LINK ${ORVU_${package}_INCLUDE}/${folder} ${ORVU_HOST_HEADERS}/${folder} SYMBOLIC)
  string(TOLOWER ${package} lower)
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/${lower}-config.cmake
    "if(NOT TARGET ${package}::${ARGV2})\n"
    "  add_library(${package}::${ARGV2} INTERFACE IMPORTED)\n"
    "  set_target_properties(${package}::${ARGV2} PROPERTIES\n"
    "    INTERFACE_INCLUDE_DIRECTORIES \"${ORVU_HOST_HEADERS}\")\n"
    "endif()\n")
endfunction()

orvu_header_only_package(nlohmann_json nlohmann nlohmann_json)
orvu_header_only_package(CLI11 CLI CLI11)
orvu_header_only_package(Eigen3 Eigen Eigen eigen3)

if(ORVU_BUILD_TESTS)
  if(NOT EXISTS ${ORVU_GTEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest sources not found in ${ORVU_GTEST_SOURCE_DIR} (Debian package libgtest-dev)")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(${ORVU_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/gtest-config.cmake "# built in this tree\n")
endif()

set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh;${CMAKE_BINARY_DIR})
