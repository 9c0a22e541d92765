# Install rules and packages, included at the end of the top CMakeLists.txt.
#
#   cmake --install build --prefix PREFIX      bin/vellomar and its manual page
#   cpack --config build/CPackConfig.cmake     vellomar_1.0.0_amd64.deb
#   cpack --config build-win/CPackConfig.cmake vellomar-1.0.0-win64.zip
#
# Only the program is installed: the test and benchmark programs never are.
# .ci/packages builds both packages, runs lintian on the .deb and checks
# what each holds.

# The package's version is the one of the changelog's newest entry, so that
# a release is made by adding an entry there.
set(VELLOMAR_CHANGELOG ${PROJECT_SOURCE_DIR}/cmake/changelog)
file(STRINGS ${VELLOMAR_CHANGELOG} changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^vellomar \\(([0-9][0-9.]*)\\) ")
  message(FATAL_ERROR "${VELLOMAR_CHANGELOG} does not begin with "
                      "'vellomar (VERSION) ...': '${changelog_top}'")
endif()
set(VELLOMAR_PACKAGE_VERSION ${CMAKE_MATCH_1})
set(VELLOMAR_LICENSE_FILE ${PROJECT_SOURCE_DIR}/LICENSE)
set(VELLOMAR_README ${PROJECT_SOURCE_DIR}/README.md)
set(VELLOMAR_MANUAL ${PROJECT_SOURCE_DIR}/docs/vellomar.1)
# The generated files below follow these.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${VELLOMAR_CHANGELOG} ${VELLOMAR_LICENSE_FILE} ${VELLOMAR_README}
             ${VELLOMAR_MANUAL})

# A copy of a text file with CR LF line ends, as Windows editors expect.
function(vellomar_crlf_copy source destination)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${destination} "${text}")
endfunction()

# Debian compresses manual pages and changelogs, with no name or time stamp
# in the gzip header so that the package is the same from build to build.
function(vellomar_gzip source destination)
  execute_process(COMMAND ${VELLOMAR_GZIP} -9 -n -c ${source}
                  OUTPUT_FILE ${destination} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip of ${source} failed: ${status}")
  endif()
endfunction()

if(WIN32)
  # The zip's root: the program, the README and the licence as text files
  # with CR LF line ends, the two sample help files and the example style
  # sheet. Unpacked, "vellomar Sample.hlf" there gives a page that the
  # style sheet beside it restyles, since every page links custom.css.
  install(TARGETS vellomar RUNTIME DESTINATION .)
  vellomar_crlf_copy(${VELLOMAR_README} ${PROJECT_BINARY_DIR}/README.txt)
  vellomar_crlf_copy(${VELLOMAR_LICENSE_FILE} ${PROJECT_BINARY_DIR}/LICENSE.txt)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt
                ${PROJECT_BINARY_DIR}/LICENSE.txt
                ${PROJECT_SOURCE_DIR}/examples/Sample.hlf
                ${PROJECT_SOURCE_DIR}/examples/Sample-utf8.hlf
                ${PROJECT_SOURCE_DIR}/examples/custom.css
          DESTINATION .)
else()
  install(TARGETS vellomar RUNTIME DESTINATION bin)
  # What Debian's strip removes besides the symbols: the compilers' version
  # notes. Only when installing stripped, as cpack does.
  if(CMAKE_OBJCOPY)
    install(CODE "
      if(CMAKE_INSTALL_DO_STRIP)
        execute_process(
          COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                  --remove-section=.note
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/$<TARGET_FILE_NAME:vellomar>\"
          RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
          message(FATAL_ERROR \"objcopy of the installed program: \${status}\")
        endif()
      endif()")
  endif()

  find_program(VELLOMAR_GZIP gzip)
  if(NOT VELLOMAR_GZIP)
    message(FATAL_ERROR "gzip is needed for the manual page and the changelog")
  endif()
  vellomar_gzip(${VELLOMAR_MANUAL} ${PROJECT_BINARY_DIR}/vellomar.1.gz)
  install(FILES ${PROJECT_BINARY_DIR}/vellomar.1.gz DESTINATION share/man/man1)
  # A native package's changelog.
  vellomar_gzip(${VELLOMAR_CHANGELOG} ${PROJECT_BINARY_DIR}/changelog.gz)
  install(FILES ${PROJECT_BINARY_DIR}/changelog.gz
          DESTINATION share/doc/vellomar)

  # Part of the hardening Debian builds its programs with: the relocations
  # resolved at start and then made read-only.
  target_link_options(vellomar PRIVATE LINKER:-z,relro LINKER:-z,now)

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
