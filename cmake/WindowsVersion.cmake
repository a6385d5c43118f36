# SPDX-License-Identifier: MIT
# A version resource in each DLL (what the system's file properties and a
# host's version checks read), from the project version; windres compiles it.
enable_language(RC)

function(orvu_version_resource target description)
  set(ORVU_RC_NAME ${target})
  set(ORVU_RC_FILE ${target}.dll)
  set(ORVU_RC_DESCRIPTION ${description})
  set(rc ${CMAKE_BINARY_DIR}/version/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()

orvu_version_resource(orvu "orvu sensor-model plug-in for ALOS PRISM and AVNIR-2 datasets")
orvu_version_resource(orvuplatform "orvu host platform: core services, UI toolkit, CEOS reader, orbit model")
