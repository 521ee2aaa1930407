# What an install holds, and the packages CPack makes of it: a Debian
# package from the native build (cpack -G DEB), a zip from the MinGW build
# (cpack -G ZIP). Everything takes its version from project().
include(GNUInstallDirs)
option(LETTERFREQ_PACKAGE_WEB "Build the web page with emscripten and install it" OFF)

if(WIN32)
  install(TARGETS letterfreq RUNTIME DESTINATION .)  # beside the README, where a user looks
else()
  install(TARGETS letterfreq RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

if(WIN32)
  # The zip: the program, the READMEs as text, the licence and the page.
  set(doc_dir .)
  configure_file(${PROJECT_SOURCE_DIR}/README.md ${CMAKE_BINARY_DIR}/README.txt COPYONLY)
  configure_file(${PROJECT_SOURCE_DIR}/README.ru.md ${CMAKE_BINARY_DIR}/README.ru.txt COPYONLY)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/LICENSE.txt COPYONLY)
  install(FILES ${CMAKE_BINARY_DIR}/README.txt ${CMAKE_BINARY_DIR}/README.ru.txt
                ${CMAKE_BINARY_DIR}/LICENSE.txt DESTINATION .)
  set(web_dir web)
else()
  set(doc_dir ${CMAKE_INSTALL_DOCDIR})
  set(web_dir ${CMAKE_INSTALL_DATADIR}/letterfreq/web)
  # Debian's places: the manual gzipped without a time stamp, the copyright
  # in its machine-readable format, the changelogs gzipped, the completion
  # where bash-completion loads it on demand.
  find_program(GZIP gzip REQUIRED)
  string(TIMESTAMP DEBIAN_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.Debian.in
                 ${CMAKE_BINARY_DIR}/changelog.Debian @ONLY)
  set(gzipped)
  # A native package's Debian changelog is changelog.gz.
  foreach(pair "letterfreq.1|${CMAKE_BINARY_DIR}/letterfreq.1"
               "letterfreq.ru.1|${CMAKE_BINARY_DIR}/man/ru/letterfreq.1"
               "changelog|${CMAKE_BINARY_DIR}/changelog.Debian"
               "CHANGELOG.md|${PROJECT_SOURCE_DIR}/CHANGELOG.md")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 name)
    list(GET pair 1 source)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/gz/${name}.gz
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/gz
                       COMMAND ${GZIP} -9nc ${source} > ${CMAKE_BINARY_DIR}/gz/${name}.gz
                       DEPENDS ${source} VERBATIM)
    list(APPEND gzipped ${CMAKE_BINARY_DIR}/gz/${name}.gz)
  endforeach()
  add_custom_target(letterfreq_gzipped ALL DEPENDS ${gzipped})
  install(FILES ${CMAKE_BINARY_DIR}/gz/letterfreq.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${CMAKE_BINARY_DIR}/gz/letterfreq.ru.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1
          RENAME letterfreq.1.gz)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/gz/changelog.gz
                ${CMAKE_BINARY_DIR}/gz/CHANGELOG.md.gz
          DESTINATION ${doc_dir})
  install(FILES ${CMAKE_BINARY_DIR}/letterfreq.bash-completion
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME letterfreq)
endif()

# The web page, built by its own preset (emscripten) from this build.
if(LETTERFREQ_PACKAGE_WEB)
  set(page ${PROJECT_SOURCE_DIR}/build/web/page)
  add_custom_target(letterfreq_web_page ALL
                    COMMAND ${CMAKE_COMMAND} --workflow --preset web
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} VERBATIM)
  install(FILES ${page}/index.html ${page}/app.js ${page}/style.css ${page}/worker-bundle.js
                ${page}/manifest.webmanifest ${page}/icon.svg
                ${page}/service_worker.js
          DESTINATION ${web_dir})
endif()

set(CPACK_PACKAGE_NAME letterfreq)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The letterfreq developers")
set(CPACK_PACKAGE_CONTACT "The letterfreq developers <developers@letterfreq.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "count the Russian letters of texts")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "letterfreq counts the 66 Russian letters of a text, in any of the encodings\n"
       "Russian text comes in (Windows-1251, KOI8-R, CP866, ISO-8859-5, Mac Cyrillic,\n"
       "UTF-8, UTF-16), and prints each letter's count and share, sorted, folded,\n"
       "charted or compared with Russian, as a table, CSV or JSON; letter pairs and\n"
       "triples too. It asks for files one by one, or counts FILE operands and pipes\n"
       "on every processor. A web page with the same counter comes with it.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The program loads libedit only for a dialogue on a terminal, so no
# library that it links names it: it is asked for here, as what editing
# the typed lines needs.
if(LETTERFREQ_EDITS_LINES)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libedit2)
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
