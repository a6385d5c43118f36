# SPDX-License-Identifier: MIT
# Where an install puts things, relative to the prefix (GNU layout: on a
# Debian system with prefix /usr the libraries go to lib/<multiarch>), and
# how the installed binaries find the libraries beside them.
include(GNUInstallDirs)

# The module's folder as seen from the tools' folder: orvu-host looks for
# the plug-in there when it is not beside it.
file(RELATIVE_PATH ORVU_BIN_TO_LIB ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})

# Run paths relative to each binary ($ORIGIN) let an installed tree work
# wherever it is unpacked. They are relative only, the same in the build
# and the installed tree: either finds its own libraries wherever it lies,
# and never one from the working directory (an empty run-path entry would
# mean just that). A system package (prefix /usr, libraries in the system's
# folder) needs none and must carry none: turn this off there; the build
# tree then has none either (the man pages, made by running the tools, set
# the library path themselves).
option(ORVU_INSTALL_RPATH "Give installed binaries \$ORIGIN-relative run paths" ON)
if(ORVU_INSTALL_RPATH)
  set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)
  set(CMAKE_INSTALL_RPATH "$ORIGIN:$ORIGIN/${ORVU_BIN_TO_LIB}")
else()
  set(CMAKE_SKIP_RPATH ON)
endif()
