# SPDX-License-Identifier: MIT
# Installed layout, relative to the prefix (LIBDIR is lib, or on a Debian
# system with prefix /usr lib/<multiarch>):
#   bin/orvu-host, bin/orvu-synth          the host and the dataset writer
#   LIBDIR/liborvu.so.0, LIBDIR/orvu.tgs   the module (no unversioned link) and its window script
#   LIBDIR/liborvuplatform.so.0            the host platform both of them use
#   LIBDIR/liborvubridges.so.0             the bridges (ISD, RPC fit, raw layout)
#   LIBDIR/gdalplugins/gdal_ORVU.so        the GDAL driver (GDAL's plug-in folder)
#   include/orvu/                          the headers a host builds against
#   LIBDIR/cmake/orvu/, LIBDIR/pkgconfig/  find_package(orvu) and pkg-config
#   share/orvu/sample/                     the bundled sample dataset
#   share/doc/orvu/, share/doc/liborvu-dev/examples/   the documentation, the example hosts
#   share/man/man1/                        orvu-host.1, orvu-synth.1
# The libraries carry their version (liborvu.so.0.1.0, SONAME liborvu.so.0).
# Binaries find their libraries through $ORIGIN-relative run paths unless
# ORVU_INSTALL_RPATH is off (a system package); the host finds the module in
# LIBDIR and the sample in ../share/orvu/sample, both relative to itself.
if(WIN32 OR CMAKE_CROSSCOMPILING)
  install(TARGETS orvu orvuplatform orvubridges RUNTIME DESTINATION bin LIBRARY DESTINATION lib)
  install(FILES ${CMAKE_BINARY_DIR}/bin/orvu.tgs DESTINATION bin)
  return()
endif()

set(ORVU_INSTALL_LIB ${CMAKE_INSTALL_LIBDIR})
set(ORVU_INSTALL_CMAKE ${ORVU_INSTALL_LIB}/cmake/orvu)
# Three parts, as Debian splits a library: `lib` the two shared libraries
# and the script (package liborvu0), `dev` what a host builds against
# (liborvu-dev), `tools` orvu-host, orvu-synth, the sample and the manuals
# (orvu). A plain install installs all three.
set(ORVU_INSTALL_DOC ${CMAKE_INSTALL_DATADIR}/doc/orvu)
set(ORVU_INSTALL_DEV_DOC ${CMAKE_INSTALL_DATADIR}/doc/liborvu-dev)

# The module is loaded by its versioned name and never linked, so it gets
# no unversioned link; the platform keeps one, for -lorvuplatform.
install(TARGETS orvu EXPORT orvuTargets
        LIBRARY DESTINATION ${ORVU_INSTALL_LIB} COMPONENT lib NAMELINK_SKIP)
install(TARGETS orvuplatform EXPORT orvuTargets
        LIBRARY DESTINATION ${ORVU_INSTALL_LIB} COMPONENT lib NAMELINK_COMPONENT dev
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The bridges library sits beside the module it loads by default.
install(TARGETS orvubridges EXPORT orvuTargets
        LIBRARY DESTINATION ${ORVU_INSTALL_LIB} COMPONENT lib NAMELINK_COMPONENT dev
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${CMAKE_BINARY_DIR}/bin/orvu.tgs DESTINATION ${ORVU_INSTALL_LIB} COMPONENT lib)
# The GDAL driver, in GDAL's plug-in folder (its own package, `gdal`).
if(TARGET gdal_ORVU)
  install(TARGETS gdal_ORVU LIBRARY DESTINATION ${ORVU_GDAL_PLUGIN_DIR} COMPONENT gdal)
endif()
if(TARGET orvu-host AND TARGET orvu-synth)
  install(TARGETS orvu-host orvu-synth RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
          COMPONENT tools)
endif()
if(TARGET orvu-sample)
  # The writer's ground truth stays in the build tree; the sample is the dataset.
  install(DIRECTORY ${CMAKE_BINARY_DIR}/sample/ DESTINATION ${CMAKE_INSTALL_DATADIR}/orvu/sample
          COMPONENT tools PATTERN truth.json EXCLUDE)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${ORVU_INSTALL_DOC} COMPONENT tools
        FILES_MATCHING PATTERN "*.md")
if(EXISTS ${PROJECT_SOURCE_DIR}/README.md)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${ORVU_INSTALL_DOC} COMPONENT tools)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${ORVU_INSTALL_DEV_DOC}/examples
        COMPONENT dev)
include(cmake/ManPages.cmake)
include(cmake/SdkPackage.cmake)
include(cmake/DebianPackage.cmake)
