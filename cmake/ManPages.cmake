# SPDX-License-Identifier: MIT
# Manual pages of the two tools, made from their --help and --version by
# help2man and compressed as Debian installs them. Without help2man or gzip
# there are none (a message says so); the package build requires them.
option(ORVU_REQUIRE_MAN_PAGES "Fail the configure step when the man pages cannot be made" OFF)
find_program(ORVU_HELP2MAN help2man)
find_program(ORVU_GZIP gzip)
if(NOT (TARGET orvu-host AND TARGET orvu-synth))
  return()
endif()
if(NOT ORVU_HELP2MAN OR NOT ORVU_GZIP)
  if(ORVU_REQUIRE_MAN_PAGES)
    message(FATAL_ERROR "the man pages need help2man and gzip")
  endif()
  message(STATUS "no man pages: help2man or gzip not found")
  return()
endif()

set(ORVU_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(ORVU_MAN_PAGES)
foreach(tool orvu-host orvu-synth)
  if(tool STREQUAL orvu-host)
    set(summary "command-line host of the orvu ALOS PRISM and AVNIR-2 sensor-model plug-in")
    set(include ${PROJECT_SOURCE_DIR}/packaging/orvu-host.h2m)
  else()
    set(summary "write a synthetic ALOS PRISM or AVNIR-2 Level 1B1 CEOS dataset")
    set(include ${PROJECT_SOURCE_DIR}/packaging/orvu-synth.h2m)
  endif()
  set(page ${ORVU_MAN_DIR}/${tool}.1)
  # -n: no compression timestamp, so the page is the same on every build.
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ORVU_MAN_DIR}
    COMMAND ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=$<TARGET_FILE_DIR:orvuplatform>
            ${ORVU_HELP2MAN} --no-info --section=1 --name=${summary} --include=${include}
            --output=${page} $<TARGET_FILE:${tool}>
    COMMAND ${ORVU_GZIP} -9nf ${page}
    DEPENDS ${tool} ${include}
    COMMENT "Writing the manual page of ${tool}")
  list(APPEND ORVU_MAN_PAGES ${page}.gz)
endforeach()
add_custom_target(orvu-man-pages ALL DEPENDS ${ORVU_MAN_PAGES})
install(FILES ${ORVU_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)
