# Installed layout, relative to the prefix:
#   bin/orvu-host, bin/orvu-synth       the host and the dataset writer
#   lib/liborvu.so, lib/orvu.tgs         the module and its window script, side by side
#   lib/liborvuplatform.so               the host platform both of them use
#   share/orvu/sample/                   the bundled sample dataset
#   share/doc/orvu/                      the documentation
# Every binary finds its libraries through $ORIGIN-relative run paths
# (CMAKE_INSTALL_RPATH), so the tree works wherever it is unpacked; the
# host finds the module in ../lib and the sample in ../share/orvu/sample.
if(WIN32 OR CMAKE_CROSSCOMPILING)
  install(TARGETS orvu orvuplatform RUNTIME DESTINATION bin LIBRARY DESTINATION lib)
  install(FILES ${CMAKE_BINARY_DIR}/bin/orvu.tgs DESTINATION bin)
  return()
endif()

set(ORVU_INSTALL_LIB lib)
install(TARGETS orvu orvuplatform LIBRARY DESTINATION ${ORVU_INSTALL_LIB} COMPONENT runtime)
install(FILES ${CMAKE_BINARY_DIR}/bin/orvu.tgs DESTINATION ${ORVU_INSTALL_LIB} COMPONENT runtime)
if(TARGET orvu-host AND TARGET orvu-synth)
  install(TARGETS orvu-host orvu-synth RUNTIME DESTINATION bin COMPONENT runtime)
endif()
if(TARGET orvu-sample)
  # The writer's ground truth stays in the build tree; the sample is the dataset.
  install(DIRECTORY ${CMAKE_BINARY_DIR}/sample/ DESTINATION share/orvu/sample COMPONENT runtime
          PATTERN truth.json EXCLUDE)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION share/doc/orvu COMPONENT runtime
        FILES_MATCHING PATTERN "*.md")
if(EXISTS ${PROJECT_SOURCE_DIR}/README.md)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION share/doc/orvu COMPONENT runtime)
endif()

# Debian package: everything under /opt/orvu, so the module's script sits
# beside it and nothing is mixed into the system's library folders.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvu)
set(CPACK_PACKAGE_VENDOR "orvu developers")
set(CPACK_PACKAGE_CONTACT "orvu developers <orvu@example.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "orvu developers <orvu@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Sensor-model plug-in for ALOS PRISM and AVNIR-2 Level 1B1 datasets, with a command-line host")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /opt/orvu)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES OFF)
include(CPack)
