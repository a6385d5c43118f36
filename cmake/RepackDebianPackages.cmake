# SPDX-License-Identifier: MIT
# Run by cpack after it has made the packages (CPACK_POST_BUILD_SCRIPTS),
# to mend two things CPack does otherwise than Debian's own packages:
# - The -dbgsym package's md5sums name the absolute paths of CPack's staging
#   folder, which are neither the installed files nor anything a user has,
#   and the package has no documentation folder. Its md5sums are rewritten
#   relative to the root and its doc folder made a link to the main
#   package's, as Debian's debug packages have it.
# - CPack gives a package with libraries in the system's folder postinst
#   and postrm scripts that run ldconfig. The package declares the ldconfig
#   trigger instead (packaging/triggers), so those scripts only repeat it
#   and are dropped. Packages without libraries are left alone.
function(orvu_unpack package tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb -R ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

function(orvu_pack tree package)
  execute_process(COMMAND dpkg-deb --root-owner-group -b ${tree} ${package}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endfunction()

function(orvu_mend_debug_package package)
  set(tree ${package}.tree)
  orvu_unpack(${package} ${tree})
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${tree} ${tree}/usr/*)
  list(SORT files)
  set(sums "")
  foreach(file ${files})
    file(MD5 ${tree}/${file} sum)
    string(APPEND sums "${sum}  ${file}\n")
  endforeach()
  file(WRITE ${tree}/DEBIAN/md5sums "${sums}")
  get_filename_component(name ${package} NAME)
  string(REGEX REPLACE "-dbgsym_.*" "" owner "${name}")
  file(MAKE_DIRECTORY ${tree}/usr/share/doc)
  file(CREATE_LINK ${owner} ${tree}/usr/share/doc/${owner}-dbgsym SYMBOLIC)
  orvu_pack(${tree} ${package})
endfunction()

# Drops a maintainer script only when ldconfig is all it does.
function(orvu_drop_ldconfig_scripts package)
  set(tree ${package}.tree)
  orvu_unpack(${package} ${tree})
  if(NOT EXISTS ${tree}/DEBIAN/triggers)
    if(EXISTS ${tree}/DEBIAN/postinst OR EXISTS ${tree}/DEBIAN/postrm)
      message(FATAL_ERROR "${package} has maintainer scripts but declares no triggers")
    endif()
    file(REMOVE_RECURSE ${tree})
    return()
  endif()
  foreach(script postinst postrm)
    if(EXISTS ${tree}/DEBIAN/${script})
      file(READ ${tree}/DEBIAN/${script} text)
      string(REGEX REPLACE "#![^\n]*|set -e|if \\[ \"\\$1\" = \"[a-z]+\" \\]; then|ldconfig|fi|[ \t\n]"
             "" rest "${text}")
      if(rest STREQUAL "")
        file(REMOVE ${tree}/DEBIAN/${script})
      endif()
    endif()
  endforeach()
  orvu_pack(${tree} ${package})
endfunction()

foreach(package ${CPACK_PACKAGE_FILES})
  if(package MATCHES "-dbgsym_[^/]*\\.d?deb$")
    orvu_mend_debug_package(${package})
  elseif(package MATCHES "\\.deb$")
    orvu_drop_ldconfig_scripts(${package})
  endif()
endforeach()
