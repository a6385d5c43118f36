# SPDX-License-Identifier: MIT
# Writes a help2man include file: the given static material, then a
# SUBCOMMANDS section with every subcommand's own --help, so the manual
# page holds each subcommand's options. The subcommands are read from the
# tool's --help ("Subcommands:" and the indented lines after it).
# cmake -DTOOL=... -DSTATIC=... -DOUT=... [-DLIBRARY_PATH=...] -P SubcommandHelp.cmake
if(LIBRARY_PATH)
  set(ENV{LD_LIBRARY_PATH} "${LIBRARY_PATH}")
endif()
execute_process(COMMAND ${TOOL} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TOOL} --help failed")
endif()
string(REGEX MATCH "Subcommands:\n(  [^\n]*\n)+" listed "${help}")
string(REGEX MATCHALL "\n  [a-z][a-z-]*" names "${listed}")
# The footer every subcommand repeats (the last paragraph of the tool's
# help) is given once, on top; the usage names the tool, not its path.
string(FIND "${help}" "\n\n" last REVERSE)
string(SUBSTRING "${help}" ${last} -1 footer)
get_filename_component(program ${TOOL} NAME)
file(READ ${STATIC} text)
string(APPEND text "\n[SUBCOMMANDS]\n")
foreach(name ${names})
  string(STRIP "${name}" name)
  execute_process(COMMAND ${TOOL} ${name} --help OUTPUT_VARIABLE sub RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TOOL} ${name} --help failed")
  endif()
  string(REPLACE "${footer}" "\n" sub "${sub}")
  string(REPLACE "${TOOL}" "${program}" sub "${sub}")
  # Roff: a backslash is doubled; a line may not begin with a dot or quote.
  string(REPLACE "\\" "\\\\" sub "${sub}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" sub "${sub}")
  string(APPEND text ".SS ${name}\n.nf\n${sub}.fi\n")
endforeach()
file(WRITE ${OUT} "${text}")
