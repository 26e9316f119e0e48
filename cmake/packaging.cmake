# Installation, version resources and packages: a Debian package of the
# native build, a ZIP of the Windows build. Both packages hold stripped
# programs; "cmake --install" keeps whatever the build type put in them.
set(PACKAGE_DOCS ${CMAKE_SOURCE_DIR}/docs)
set(PACKAGE_FILES ${CMAKE_SOURCE_DIR}/packaging)
set(PACKAGE_NAME quibble)
set(PACKAGE_VERSION 5.13)
set(PACKAGE_MAINTAINER "quibble and gemel authors <authors@example.org>")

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
  # The ZIP holds the programs, a README for Windows, the licence and the
  # manuals as plain text, every text with CR LF line ends.
  find_program(GROFF groff REQUIRED)
  set(CRLF ${CMAKE_COMMAND} -P ${CMAKE_SOURCE_DIR}/cmake/crlf.cmake)
  set(ZIP_TEXTS)
  foreach(program ${PROGRAMS})
    set(out ${CMAKE_BINARY_DIR}/${program}.txt)
    add_custom_command(OUTPUT ${out}
                       COMMAND ${GROFF} -man -t -Tascii -P-cbou ${PACKAGE_DOCS}/${program}.1
                               > ${out}.lf
                       COMMAND ${CRLF} ${out}.lf ${out}
                       DEPENDS ${PACKAGE_DOCS}/${program}.1 ${CMAKE_SOURCE_DIR}/cmake/crlf.cmake
                       VERBATIM)
    list(APPEND ZIP_TEXTS ${out})
  endforeach()
  foreach(pair "packaging/README.txt;README.txt" "LICENSE;LICENSE.txt")
    list(GET pair 0 in)
    list(GET pair 1 name)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name}
                       COMMAND ${CRLF} ${CMAKE_SOURCE_DIR}/${in} ${CMAKE_BINARY_DIR}/${name}
                       DEPENDS ${CMAKE_SOURCE_DIR}/${in} ${CMAKE_SOURCE_DIR}/cmake/crlf.cmake
                       VERBATIM)
    list(APPEND ZIP_TEXTS ${CMAKE_BINARY_DIR}/${name})
  endforeach()
  add_custom_target(zip_texts ALL DEPENDS ${ZIP_TEXTS})
  install(TARGETS ${PROGRAMS} RUNTIME DESTINATION .)
  install(FILES ${ZIP_TEXTS} DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win32)
  set(CPACK_PACKAGE_FILE_NAME ${PACKAGE_NAME}-${PACKAGE_VERSION}-win32)
else()
  include(GNUInstallDirs)
  set(CMAKE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${PACKAGE_NAME})
  find_program(GZIP gzip REQUIRED)
  # Manual pages and the change log compressed as Debian installs them; -n
  # leaves the name and time out, so that the same sources give the same bytes.
  set(GZ_OUTPUTS)
  foreach(program ${PROGRAMS} changelog)
    if(program STREQUAL "changelog")
      set(in ${PACKAGE_FILES}/changelog)
      set(out ${CMAKE_BINARY_DIR}/changelog.gz)
    else()
      set(in ${PACKAGE_DOCS}/${program}.1)
      set(out ${CMAKE_BINARY_DIR}/${program}.1.gz)
    endif()
    add_custom_command(OUTPUT ${out} COMMAND ${GZIP} -9nc ${in} > ${out} DEPENDS ${in} VERBATIM)
    list(APPEND GZ_OUTPUTS ${out})
  endforeach()
  add_custom_target(compressed_docs ALL DEPENDS ${GZ_OUTPUTS})

  # The licence in Debian's machine-readable copyright format: the text of
  # LICENSE after its title, each line indented, an empty line as " .".
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
  file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE license_lines)
  set(license_body)
  set(past_title FALSE)
  foreach(line IN LISTS license_lines)
    if(NOT past_title)
      if(line MATCHES "^Copyright")
        set(past_title TRUE)
      endif()
      continue()
    endif()
    if(line STREQUAL "")
      string(APPEND license_body " .\n")
    else()
      string(APPEND license_body " ${line}\n")
    endif()
  endforeach()
  string(REGEX REPLACE "^ \\.\n" "" license_body "${license_body}")
  file(WRITE ${CMAKE_BINARY_DIR}/copyright
       "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
       "Upstream-Name: quibble\n"
       "Upstream-Contact: ${PACKAGE_MAINTAINER}\n"
       "\n"
       "Files: *\n"
       "Copyright: 2026 the quibble and gemel authors\n"
       "License: Expat\n"
       "${license_body}")

  # The bash completion of each program, written by a tool that reads the
  # programs' own option tables, so that it offers what they take.
  add_executable(bash_completion ${PACKAGE_FILES}/completion.cpp)
  target_link_libraries(bash_completion PRIVATE quibblecore gemelcore)
  target_compile_options(bash_completion PRIVATE ${PROJECT_WARNINGS})
  set(COMPLETIONS)
  foreach(program ${PROGRAMS})
    set(out ${CMAKE_BINARY_DIR}/completions/${program})
    add_custom_command(OUTPUT ${out}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/completions
                       COMMAND bash_completion ${program} > ${out}
                       DEPENDS bash_completion VERBATIM)
    list(APPEND COMPLETIONS ${out})
  endforeach()
  add_custom_target(completions ALL DEPENDS ${COMPLETIONS})

  install(TARGETS ${PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  foreach(program ${PROGRAMS})
    install(FILES ${CMAKE_BINARY_DIR}/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
  install(FILES ${COMPLETIONS}
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions)
  # The README for users (the programs, their options, examples, exit
  # codes); the one of the source tree is for developers.
  install(FILES ${PACKAGE_FILES}/README ${CMAKE_BINARY_DIR}/copyright
                ${CMAKE_BINARY_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  set(CPACK_GENERATOR DEB)
  # The dependencies are those of the programs as linked: gemel carries its
  # C++ run-time inside, quibble uses the shared one.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PACKAGE_MAINTAINER})
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()

set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_NAME ${PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PACKAGE_VERSION})
set(CPACK_PACKAGE_VENDOR "the quibble and gemel authors")
set(CPACK_PACKAGE_CONTACT ${PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text and binary file compare, and copy verifier")
set(CPACK_PACKAGE_DESCRIPTION
    "quibble compares text files line by line, or any files as binary chunks,
alone or by groups and directory trees, and writes the blocks of lines that
differ in a traditional style or in UNIX diff style.
gemel verifies that a copied file or directory tree is byte-for-byte
identical to its source, showing progress and the read speed.")
include(CPack)
