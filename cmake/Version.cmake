# SPDX-License-Identifier: MIT
# What --version prints: the project version and the build type the tools
# were built as ("unspecified" when none was chosen).
if(CMAKE_BUILD_TYPE)
  set(ORVU_BUILD_TYPE_NAME ${CMAKE_BUILD_TYPE})
else()
  set(ORVU_BUILD_TYPE_NAME unspecified)
endif()

function(orvu_version_definitions target)
  target_compile_definitions(${target} PRIVATE ORVU_VERSION="${PROJECT_VERSION}"
                             ORVU_BUILD_TYPE="${ORVU_BUILD_TYPE_NAME}")
endfunction()
