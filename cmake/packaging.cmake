# Install rules and packages, included at the end of the top CMakeLists.txt.
#
#   cmake --install build --prefix PREFIX      bin/vellomar and its manual page
#   cpack --config build/CPackConfig.cmake     vellomar_1.0.0_amd64.deb
#   cpack --config build-win/CPackConfig.cmake vellomar-1.0.0-win64.zip
#
# Only the program is installed: the test and benchmark programs never are.

set(VELLOMAR_PACKAGE_VERSION 1.0.0)
set(VELLOMAR_LICENSE_FILE ${PROJECT_SOURCE_DIR}/LICENSE)
set(VELLOMAR_MANUAL ${PROJECT_SOURCE_DIR}/docs/vellomar.1)
# The generated files below follow the licence and the manual page.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${VELLOMAR_LICENSE_FILE} ${VELLOMAR_MANUAL})

if(WIN32)
  # The zip holds the program, the README and the licence in its root.
  install(TARGETS vellomar RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${VELLOMAR_LICENSE_FILE}
          DESTINATION .)
else()
  install(TARGETS vellomar RUNTIME DESTINATION bin)

  # Debian keeps manual pages compressed, with no name or time stamp in the
  # gzip header so that the package is the same from build to build.
  find_program(VELLOMAR_GZIP gzip)
  if(VELLOMAR_GZIP)
    execute_process(COMMAND ${VELLOMAR_GZIP} -9 -n -c ${VELLOMAR_MANUAL}
                    OUTPUT_FILE ${PROJECT_BINARY_DIR}/vellomar.1.gz
                    RESULT_VARIABLE gzip_status)
    if(NOT gzip_status EQUAL 0)
      message(FATAL_ERROR "gzip of ${VELLOMAR_MANUAL} failed: ${gzip_status}")
    endif()
    install(FILES ${PROJECT_BINARY_DIR}/vellomar.1.gz
            DESTINATION share/man/man1)
  else()
    install(FILES ${VELLOMAR_MANUAL} DESTINATION share/man/man1)
  endif()

  # The licence the way Debian names it: a machine-readable copyright file
  # whose licence text is LICENSE's permission notice, each line indented by
  # one space and each empty line written as " .".
  file(READ ${VELLOMAR_LICENSE_FILE} licence)
  string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" copyright_line "${licence}")
  set(holder "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]*\n\n" "" notice "${licence}")
  string(REGEX REPLACE "\n+$" "" notice "${notice}")
  string(REPLACE "\n\n" "\n.\n" notice "${notice}")
  string(REPLACE "\n" "\n " notice "${notice}")
  file(WRITE ${PROJECT_BINARY_DIR}/copyright
       "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
       "Upstream-Name: vellomar\n"
       "Source: https://github.com/vellomar/vellomar\n"
       "\n"
       "Files: *\n"
       "Copyright: ${holder}\n"
       "License: Expat\n"
       " ${notice}\n")
  install(FILES ${PROJECT_BINARY_DIR}/copyright
          DESTINATION share/doc/vellomar)
endif()

set(CPACK_PACKAGE_NAME vellomar)
set(CPACK_PACKAGE_VERSION ${VELLOMAR_PACKAGE_VERSION})
set(CPACK_PACKAGE_VENDOR "Vellomar contributors")
set(CPACK_PACKAGE_CONTACT "Vellomar maintainers <maintainers@vellomar.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://github.com/vellomar/vellomar)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "turn a FAR help file (HLF) into one HTML page")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Vellomar converts one help file of the FAR file manager (HLF format, code\n"
    "page 866 or UTF-8) into one HTML page for printing or publishing. The\n"
    "page keeps the help text's fixed-width layout in a single preformatted\n"
    "block, gives every topic an anchor and turns cross-references into links\n"
    "and highlighted, centred and coloured text into styled spans.")
set(CPACK_RESOURCE_FILE_LICENSE ${VELLOMAR_LICENSE_FILE})
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION text)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # dpkg-shlibdeps (Debian's dpkg-dev) names the libraries the program needs.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)
