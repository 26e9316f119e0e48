# Installation, version resources and packages: a Debian package of the
# native build, a ZIP of the Windows build.
set(PACKAGE_DOCS ${CMAKE_SOURCE_DIR}/docs)

if(WIN32)
  target_sources(quibble PRIVATE ${CMAKE_SOURCE_DIR}/quibble/quibble.rc)
  if(TARGET gemel AND EXISTS ${CMAKE_SOURCE_DIR}/gemel/gemel.rc)
    target_sources(gemel PRIVATE ${CMAKE_SOURCE_DIR}/gemel/gemel.rc)
  endif()
endif()

set(PROGRAMS quibble)
if(TARGET gemel)
  list(APPEND PROGRAMS gemel)
endif()

if(WIN32)
  # The ZIP holds the programs, the README and the manuals as plain text.
  find_program(GROFF groff REQUIRED)
  set(TEXT_MANUALS)
  foreach(program ${PROGRAMS})
    set(out ${CMAKE_BINARY_DIR}/${program}.txt)
    add_custom_command(OUTPUT ${out}
                       COMMAND ${GROFF} -man -t -Tascii -P-cbou ${PACKAGE_DOCS}/${program}.1 > ${out}
                       DEPENDS ${PACKAGE_DOCS}/${program}.1 VERBATIM)
    list(APPEND TEXT_MANUALS ${out})
  endforeach()
  add_custom_target(text_manuals ALL DEPENDS ${TEXT_MANUALS})
  install(TARGETS ${PROGRAMS} RUNTIME DESTINATION .)
  install(FILES ${CMAKE_SOURCE_DIR}/README.md ${TEXT_MANUALS} DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win32)
else()
  include(GNUInstallDirs)
  install(TARGETS ${PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  foreach(program ${PROGRAMS})
    install(FILES ${PACKAGE_DOCS}/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
  install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6")
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
endif()

set(CPACK_PACKAGE_NAME quibble)
set(CPACK_PACKAGE_VERSION 5.13)
set(CPACK_PACKAGE_CONTACT "quibble developers <quibble@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Text and binary file compare (quibble) and copy verifier (gemel)")
set(CPACK_PACKAGE_DESCRIPTION
    "quibble compares text files line by line, or any files as binary chunks, alone or
by groups and directory trees. gemel verifies that a copied file or directory tree
is byte-for-byte identical to its source.")
if(WIN32)
  set(CPACK_PACKAGE_FILE_NAME quibble-5.13-win32)
endif()
include(CPack)
