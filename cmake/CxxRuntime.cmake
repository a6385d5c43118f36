# SPDX-License-Identifier: MIT
# Where the C++ runtime of our shipped objects comes from on Linux.
#
# libstdc++ is linked into each of the module, the platform library and
# the tools, with its symbols kept local (--exclude-libs): a process of
# ours maps no libstdc++.so, so the loader has none of its thousands of
# relocations to process and its iostream start-up does not run. That is
# most of a short command's time (docs/performance.md, goal 5). Nothing
# outside can bind to a copy, so a host built with another libstdc++
# cannot change the one the module runs.
#
# libgcc stays shared: the unwinder must be one for the whole process, or
# an exception thrown in one object is not caught in another (GCC's manual
# says as much of -static-libgcc). What crosses between the copies is what
# crosses between any two objects of one compiler: strings and vectors,
# allocated by both sides with the C library's malloc, and the exception a
# faulty module lets through (HostCli.AnExceptionFromThePluginIsAnInternalError).
# Each shared library also releases its copy's exception pool when it is
# unloaded (own_cxx_runtime.cpp).
#
# Off under the sanitizers, whose operator new must be the one every object
# calls, and in the Debian package, which uses the system's runtime as the
# distribution's other packages do. The Windows build links its runtime in
# statically through its toolchain file.
if(POLICY CMP0127)
  cmake_policy(SET CMP0127 NEW)
endif()
include(CMakeDependentOption)
cmake_dependent_option(ORVU_STATIC_CXX_RUNTIME
  "Link libstdc++ into the module, the platform library and the tools" ON
  "NOT WIN32;NOT ORVU_SANITIZE;CMAKE_CXX_COMPILER_ID MATCHES GNU|Clang" OFF)

# The link of what we ship (the module, the platform library, the tools):
# the runtime as above, and sections no code reaches left out, so that a
# start-up maps and faults in fewer pages (the host 3.1 MB -> 2.2 MB).
function(orvu_lean_link target)
  if(NOT WIN32)
    target_link_options(${target} PRIVATE "LINKER:--gc-sections")
  endif()
  if(ORVU_STATIC_CXX_RUNTIME)
    target_link_options(${target} PRIVATE -static-libstdc++ "LINKER:--exclude-libs,ALL")
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/own_cxx_runtime.cpp)
    endif()
  endif()
endfunction()
