# The Debian package, made by cpack from a build configured with the
# `package` preset: Release with debug information, installed under /usr
# (libraries in /usr/lib/<multiarch>), no run paths, the binaries stripped
# and their debug information in a separate orvu-dbgsym package, found by
# build ID under /usr/lib/debug/.build-id/.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvu)
set(CPACK_PACKAGE_VENDOR "orvu developers")
set(CPACK_PACKAGE_CONTACT "orvu developers <orvu@example.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "orvu developers <orvu@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sensor-model plug-in for ALOS PRISM and AVNIR-2 datasets")
# CPack puts the summary first and indents the paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "The orvu plug-in (liborvu.so.0) recognises ALOS PRISM and AVNIR-2 Level 1B1
CEOS datasets, reads their metadata and builds a generic pushbroom sensor
model from them, for imagery hosts that load it by path.

The package holds the plug-in with its window script, the host platform
library it uses (liborvuplatform.so.0) with its headers, CMake and
pkg-config files, the command-line host orvu-host, the dataset writer
orvu-synth, a small sample dataset and example hosts in C and C++.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A shlibs file for the two libraries, and the ldconfig trigger that a
# package with libraries in the system's folder declares.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/triggers)
# One package of every component, and its debug information beside it.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/RepackDebianPackages.cmake)
# CPack strips the binaries itself once their debug information is out;
# stripping them first would leave nothing for the -dbgsym package.
set(CPACK_STRIP_FILES OFF)
# The copyright and changelog files Debian expects of every package.
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog
               @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/packaging/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog)
add_custom_target(orvu-changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${ORVU_INSTALL_DOC} COMPONENT runtime)
include(CPack)
