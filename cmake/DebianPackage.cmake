# SPDX-License-Identifier: MIT
# The Debian packages, made by cpack from a build configured with the
# `package` preset: Release with debug information, installed under /usr
# (libraries in /usr/lib/<multiarch>), no run paths, the binaries stripped
# and their debug information in -dbgsym packages, found by build ID under
# /usr/lib/debug/.build-id/. Split as Debian splits a library:
#   liborvu0     the plug-in, its script and the host platform library
#   liborvu-dev  headers, CMake and pkg-config files, the link for
#                -lorvuplatform, the example hosts
#   orvu         orvu-host, orvu-synth, their manuals, the sample, the docs
#   libgdal-orvu the GDAL driver ORVU in GDAL's plug-in folder
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvu)
set(CPACK_PACKAGE_VENDOR "orvu developers")
set(CPACK_PACKAGE_CONTACT "orvu developers <orvu@example.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "orvu developers <orvu@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL lib dev tools)
if(TARGET gdal_ORVU)
  list(APPEND CPACK_COMPONENTS_ALL gdal)
endif()

set(ORVU_DEB_VERSION "${PROJECT_VERSION}")
set(ORVU_DEB_LIB liborvu${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_LIB_PACKAGE_NAME ${ORVU_DEB_LIB})
set(CPACK_DEBIAN_LIB_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_DEV_PACKAGE_NAME liborvu-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${ORVU_DEB_LIB} (= ${ORVU_DEB_VERSION})")
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME orvu)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION science)
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "${ORVU_DEB_LIB} (= ${ORVU_DEB_VERSION})")
set(CPACK_DEBIAN_GDAL_PACKAGE_NAME libgdal-orvu)
set(CPACK_DEBIAN_GDAL_PACKAGE_SECTION science)
set(CPACK_DEBIAN_GDAL_PACKAGE_DEPENDS "${ORVU_DEB_LIB} (= ${ORVU_DEB_VERSION})")

# Each package's first line is its synopsis (no common summary is set, so
# CPack adds none); CPack indents the paragraphs.
set(ORVU_DEB_ABOUT "The orvu plug-in recognises ALOS PRISM and AVNIR-2 Level 1B1 CEOS
datasets, reads their metadata and builds a generic pushbroom sensor model
from them, for imagery hosts that load it by path.")
set(CPACK_DEBIAN_LIB_DESCRIPTION "sensor-model plug-in for ALOS PRISM and AVNIR-2 datasets
${ORVU_DEB_ABOUT}

This package holds the plug-in (liborvu.so.0) with its window script, the
host platform library it uses (liborvuplatform.so.0) and the bridges
library (liborvubridges.so.0: CSM ISD, RPC fit, raw image layout).")
set(CPACK_DEBIAN_DEV_DESCRIPTION "orvu plug-in and host platform: development files
${ORVU_DEB_ABOUT}

This package holds what a host builds against: the C headers of the
exports, the records and the host platform's services, the CMake package
(find_package(orvu)), the pkg-config file and two example hosts.")
set(CPACK_DEBIAN_TOOLS_DESCRIPTION "command-line host and dataset writer for the orvu plug-in
${ORVU_DEB_ABOUT}

This package holds the command-line host orvu-host, the synthetic dataset
writer orvu-synth, a small sample dataset and the documentation.")

set(CPACK_DEBIAN_GDAL_DESCRIPTION "GDAL driver for ALOS PRISM and AVNIR-2 Level 1B1 datasets (orvu)
${ORVU_DEB_ABOUT}

This package holds the GDAL driver ORVU (gdal_ORVU.so, in GDAL's plug-in
folder): GDAL and the programs built on it (gdalinfo, gdalwarp, QGIS,
rasterio) open a volume file as one scene, with RPCs fitted to the
plug-in's sensor model.")

# Dependencies of the binaries on the system's libraries; the package's own
# library is found in the build tree and named by the Depends above.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
# A shlibs file for the two libraries, and the ldconfig trigger that a
# package with libraries in the system's folder declares.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_LIB_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/triggers)
# Debug information beside each package that has binaries.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/RepackDebianPackages.cmake)
# CPack strips the binaries itself once their debug information is out;
# stripping them first would leave nothing for the -dbgsym packages.
set(CPACK_STRIP_FILES OFF)

# The copyright and changelog files Debian expects of every package.
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog
               @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/packaging/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog)
add_custom_target(orvu-changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
set(ORVU_DEB_PARTS lib dev tools)
if(TARGET gdal_ORVU)
  list(APPEND ORVU_DEB_PARTS gdal)
endif()
foreach(part ${ORVU_DEB_PARTS})
  if(part STREQUAL lib)
    set(doc ${CMAKE_INSTALL_DATADIR}/doc/${ORVU_DEB_LIB})
  elseif(part STREQUAL gdal)
    set(doc ${CMAKE_INSTALL_DATADIR}/doc/libgdal-orvu)
  elseif(part STREQUAL dev)
    set(doc ${ORVU_INSTALL_DEV_DOC})
  else()
    set(doc ${ORVU_INSTALL_DOC})
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
          DESTINATION ${doc} COMPONENT ${part})
endforeach()
include(CPack)
