# SPDX-License-Identifier: MIT
# What a host builds against: the public headers, the CMake package
# (find_package(orvu CONFIG): orvu::platform to link, orvu::orvu to load by
# path) with its version file, and a pkg-config file.
include(CMakePackageConfigHelpers)

foreach(header ${ORVU_PUBLIC_HEADERS})
  install(FILES ${PROJECT_SOURCE_DIR}/include/orvu/${header}.h
          DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orvu COMPONENT dev)
endforeach()

install(EXPORT orvuTargets NAMESPACE orvu:: DESTINATION ${ORVU_INSTALL_CMAKE}
        COMPONENT dev)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/orvuConfig.cmake.in
  ${CMAKE_BINARY_DIR}/orvuConfig.cmake INSTALL_DESTINATION ${ORVU_INSTALL_CMAKE}
  PATH_VARS CMAKE_INSTALL_INCLUDEDIR)
# Another major version is another ABI: the records and the nine exports.
write_basic_package_version_file(${CMAKE_BINARY_DIR}/orvuConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/orvuConfig.cmake ${CMAKE_BINARY_DIR}/orvuConfigVersion.cmake
        DESTINATION ${ORVU_INSTALL_CMAKE} COMPONENT dev)

# The .pc file finds the prefix from its own place, so an unpacked tree
# works as well as an installed one.
file(RELATIVE_PATH ORVU_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" ORVU_PC_TO_PREFIX "${ORVU_PC_TO_PREFIX}")
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/orvu.pc
     CONTENT "prefix=\${pcfiledir}/${ORVU_PC_TO_PREFIX}
libdir=\${prefix}/${CMAKE_INSTALL_LIBDIR}
includedir=\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}
plugin=\${libdir}/$<TARGET_SONAME_FILE_NAME:orvu>

Name: orvu
Description: Host platform and plug-in of the orvu ALOS PRISM/AVNIR-2 sensor model (load the plug-in from \${plugin})
Version: ${PROJECT_VERSION}
Cflags: -I\${includedir}
Libs: -L\${libdir} -lorvuplatform -lorvubridges
Libs.private: -ldl -lm
")
install(FILES ${CMAKE_BINARY_DIR}/orvu.pc DESTINATION ${ORVU_INSTALL_LIB}/pkgconfig
        COMPONENT dev)
