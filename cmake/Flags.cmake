# SPDX-License-Identifier: MIT
# Warnings, strict IEEE arithmetic and hidden symbols for every target.
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

add_compile_options(-Wall -Wextra -Wshadow $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>
                    -ffp-contract=off
                    -fno-fast-math)
if(ORVU_WERROR)
  add_compile_options(-Werror)
endif()
if(NOT WIN32)
  # One section a function or object, so that the shipped objects' link can
  # leave out what nothing calls (orvu_lean_link).
  add_compile_options(-ffunction-sections -fdata-sections)
endif()
if(MINGW)
  # Keep x87 out of the picture so both builds give the same bits.
  add_compile_options(-msse2 -mfpmath=sse)
endif()

if(ORVU_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # clang links the sanitizers' runtime into programs only; a library
    # takes it from the program that loads it, so its link leaves those
    # symbols open whatever else its options demand (--no-undefined is
    # held in the other builds).
    string(APPEND CMAKE_CXX_CREATE_SHARED_LIBRARY " -Wl,-z,undefs")
    string(APPEND CMAKE_C_CREATE_SHARED_LIBRARY " -Wl,-z,undefs")
    string(APPEND CMAKE_CXX_CREATE_SHARED_MODULE " -Wl,-z,undefs")
  endif()
endif()
