# Packs the build tree with cpack into OUT and reads the package back with
# dpkg-deb: the files a user needs are there under /usr, and the control
# fields name the package and its dependencies.
if(NOT DPKG_DEB)
  message("SKIPPED: dpkg-deb is not installed, so the package cannot be read")
  return()
endif()

file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CPACK} -G DEB --config ${CPACK_CONFIG} -B ${OUT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed (${rc}):\n${out}\n${err}")
endif()

file(GLOB packages ${OUT}/kestrel_*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one kestrel_*.deb in ${OUT}, found: ${packages}")
endif()

execute_process(COMMAND ${DPKG_DEB} -c ${packages} RESULT_VARIABLE rc OUTPUT_VARIABLE listing)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -c cannot read ${packages}")
endif()
message("${listing}")

set(expected
  ./usr/bin/kestrel
  ./usr/bin/kestrel-dos
  ./usr/share/kestrel/KESTREL.RES
  ./usr/share/kestrel/KESTREL.HLP
  ./usr/share/kestrel/8086HELP.HLP
  ./usr/share/kestrel/8087HELP.HLP
  ./usr/share/kestrel/KESTREL.SPF
  ./usr/share/man/man1/kestrel.1
  ./usr/share/man/man1/kestrel-dos.1
  ./usr/share/doc/kestrel/README.md)
foreach(path ${expected})
  string(REGEX REPLACE "([][.*+?^$()\\\\])" "\\\\\\1" pattern "${path}")
  if(NOT listing MATCHES " ${pattern}(\n|$)")
    message(FATAL_ERROR "the package lacks ${path}")
  endif()
endforeach()
# The executables are installed runnable by everyone.
foreach(program kestrel kestrel-dos)
  if(NOT listing MATCHES "(^|\n)-rwxr-xr-x [^\n]* ./usr/bin/${program}\n")
    message(FATAL_ERROR "./usr/bin/${program} is not installed as an executable")
  endif()
endforeach()
# The build tree's writable files never reach the package.
if(listing MATCHES "KESTREL\\.INI|NASM\\.BAT|NASM\\.LOG|SCREEN\\.TXT|recovery/")
  message(FATAL_ERROR "the package holds a file the program writes")
endif()

foreach(field Package Depends Architecture Version)
  execute_process(COMMAND ${DPKG_DEB} -f ${packages} ${field} OUTPUT_VARIABLE value
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(control_${field} "${value}")
  message("${field}: ${value}")
endforeach()
if(NOT control_Package STREQUAL "kestrel")
  message(FATAL_ERROR "the package is named '${control_Package}'")
endif()
if(NOT control_Depends MATCHES "(^|, )nasm($|,| )")
  message(FATAL_ERROR "the package does not depend on nasm: '${control_Depends}'")
endif()
if(NOT control_Depends MATCHES "libc6" OR NOT control_Depends MATCHES "libstdc\\+\\+6")
  message(FATAL_ERROR "the package does not name the C and C++ run-time libraries: '${control_Depends}'")
endif()
if(control_Version STREQUAL "" OR control_Architecture STREQUAL "")
  message(FATAL_ERROR "the package has no version or architecture")
endif()
