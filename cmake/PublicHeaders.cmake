# SPDX-License-Identifier: MIT
# The headers a host builds against: the plug-in's exports and records, and
# the host platform's services that go with them. They are plain C where
# the exports are C, and each stands alone. The check below compiles every
# one of them on its own as strict C11 and as C++17, so a header that leans
# on another being included first, or on a C++ feature, fails the build.
set(ORVU_PUBLIC_HEADERS orvu generic_params records host_core orbit_math platform_api bridges)

set(ORVU_HEADER_CHECK_DIR ${CMAKE_BINARY_DIR}/header-check)
set(ORVU_HEADER_CHECK_SOURCES)
foreach(header ${ORVU_PUBLIC_HEADERS})
  foreach(language c cpp)
    set(source ${ORVU_HEADER_CHECK_DIR}/${header}_alone.${language})
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"orvu/${header}.h\"\ntypedef int orvu_${header}_stands_alone;\n")
    list(APPEND ORVU_HEADER_CHECK_SOURCES ${source})
  endforeach()
endforeach()
add_library(orvu_header_check OBJECT ${ORVU_HEADER_CHECK_SOURCES})
target_include_directories(orvu_header_check PRIVATE ${PROJECT_SOURCE_DIR}/include)
set_target_properties(orvu_header_check PROPERTIES C_STANDARD 11 C_STANDARD_REQUIRED ON
                      C_EXTENSIONS OFF)
target_compile_options(orvu_header_check PRIVATE -pedantic-errors)
