# Installing: `cmake --install build --prefix DIR` (DESTDIR honoured) puts the
# executables in bin/, the read-only data files in share/kestrel/, the man
# pages and the README where the system looks for them. The installed program
# finds its data beside bin/ and keeps its settings in the user's
# configuration folder (src/sys/program_dir.hpp). `cpack -G DEB` in the build
# tree packs the same files into a Debian package.

include(GNUInstallDirs)

# Installing and packing take what the build made; they do not build every
# target first (tests and benchmarks included), which on a small machine
# would take most of an hour.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS kestrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET kestrel-dos)
  install(TARGETS kestrel-dos RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES
  ${KESTREL_PROGRAM_DIR}/KESTREL.RES
  ${KESTREL_PROGRAM_DIR}/KESTREL.HLP
  ${KESTREL_PROGRAM_DIR}/8086HELP.HLP
  ${KESTREL_PROGRAM_DIR}/8087HELP.HLP
  ${KESTREL_PROGRAM_DIR}/KESTREL.SPF
  DESTINATION ${CMAKE_INSTALL_DATADIR}/kestrel)
install(FILES ${PROJECT_SOURCE_DIR}/docs/man/kestrel.1 ${PROJECT_SOURCE_DIR}/docs/man/kestrel-dos.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The version the program shows is the package's too.
file(STRINGS ${PROJECT_SOURCE_DIR}/src/shell/version.hpp kestrel_version_line REGEX "kVersionLine")
string(REGEX MATCH "[0-9]+(\\.[0-9]+)+" kestrel_version "${kestrel_version_line}")

set(CPACK_PACKAGE_NAME kestrel)
set(CPACK_PACKAGE_VERSION ${kestrel_version})
set(CPACK_PACKAGE_CONTACT "KESTREL developers <kestrel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-mode IDE for NASM with a built-in DOS machine")
set(CPACK_PACKAGE_DESCRIPTION
    "A full-screen terminal IDE for writing x86 assembly programs with NASM: editor with syntax colouring, assembling and jumping to errors, help, and running .COM programs in a built-in DOS machine.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# The debugging information is for the build tree, not for users.
set(CPACK_STRIP_FILES ON)
# The IDE assembles with nasm; the libraries come from dpkg-shlibdeps where
# dpkg-dev provides it, otherwise from the list of what the executables link.
find_program(KESTREL_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KESTREL_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "nasm")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "nasm, libc6, libstdc++6, libgcc-s1, libtinfo6")
endif()
include(CPack)
