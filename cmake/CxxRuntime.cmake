# SPDX-License-Identifier: MIT
# Where the C++ runtime of our shipped objects comes from on Linux.
#
# The platform library and the tools use the system's libstdc++, as any
# C++ program of the distribution does: C++ types cross between them.
#
# The module links its own copy in, with its symbols kept local
# (--exclude-libs): it exports only C functions, so nothing of C++ crosses
# its boundary, and a host built with another libstdc++ (or none) cannot
# change the one the module runs. libgcc stays shared: the unwinder must be
# one for the whole process (GCC's manual says as much of -static-libgcc).
# The copy's emergency exception pool is given back when the module is
# unloaded (own_cxx_runtime.cpp), so a host that loads and unloads it
# loses nothing.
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
  "Link libstdc++ into the module" ON
  "NOT WIN32;NOT ORVU_SANITIZE;CMAKE_CXX_COMPILER_ID MATCHES GNU|Clang" OFF)

# The link of what we ship: sections no code reaches left out.
function(orvu_lean_link target)
  if(NOT WIN32)
    target_link_options(${target} PRIVATE "LINKER:--gc-sections")
  endif()
endfunction()

# The module's link: lean, and with its own C++ runtime as above.
function(orvu_module_link target)
  orvu_lean_link(${target})
  if(ORVU_STATIC_CXX_RUNTIME)
    target_link_options(${target} PRIVATE -static-libstdc++ "LINKER:--exclude-libs,ALL")
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/own_cxx_runtime.cpp)
  endif()
endfunction()
