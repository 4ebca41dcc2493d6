# What the packages hold and how cpack makes them; `cmake --build B --target
# package` makes the host's package:
# - a .deb on Linux: both programs in /usr/bin (stripped), their manual
#   pages, the README, docs/, the examples and the licence under
#   /usr/share/doc/tolva, and the web page in /usr/share/tolva/web;
# - a .zip on Windows that unpacks into one folder, tolva-1.0-win64/: both
#   .exe, README.md, LICENSE, docs/ (with the manual pages as text: Windows
#   has no man), examples/ and web/.
# The web page is built with emscripten (web/build.sh) when cpack makes the
# package, in a build folder of its own; without emscripten the package holds
# no page, and cpack warns.
include(GNUInstallDirs)

if(WIN32)
  set(tolva_doc_dir .)
  set(tolva_web_prefix .)
  install(TARGETS tolva tolva-preview RUNTIME DESTINATION .)
  install(FILES README.md LICENSE DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "tolva-${PROJECT_VERSION}-win64")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  # The manual pages as plain text, beside the docs.
  find_program(TOLVA_GROFF groff)
  if(TOLVA_GROFF)
    set(text_pages)
    foreach(page tolva.1 tolva-preview.1)
      add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.txt
                         COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
                         COMMAND ${TOLVA_GROFF} -man -Tutf8 -P-cbou ${PROJECT_SOURCE_DIR}/man/${page} > ${CMAKE_BINARY_DIR}/man/${page}.txt
                         DEPENDS ${PROJECT_SOURCE_DIR}/man/${page}
                         VERBATIM)
      list(APPEND text_pages ${CMAKE_BINARY_DIR}/man/${page}.txt)
    endforeach()
    add_custom_target(tolva_manual_pages ALL DEPENDS ${text_pages})
    install(FILES ${text_pages} DESTINATION docs)
  else()
    message(STATUS "groff not found: the zip holds no text of the manual pages")
  endif()
else()
  set(tolva_doc_dir ${CMAKE_INSTALL_DOCDIR})
  set(tolva_web_prefix ${CMAKE_INSTALL_DATADIR}/tolva)
  install(TARGETS tolva tolva-preview RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # Manual pages are installed compressed, as Debian keeps them (gzip -9n:
  # no name or time stamp inside, so the package is the same on every build).
  find_program(TOLVA_GZIP gzip REQUIRED)
  set(compressed_pages)
  foreach(page tolva.1 tolva-preview.1)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
                       COMMAND ${TOLVA_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/man/${page} > ${CMAKE_BINARY_DIR}/man/${page}.gz
                       DEPENDS ${PROJECT_SOURCE_DIR}/man/${page}
                       VERBATIM)
    list(APPEND compressed_pages ${CMAKE_BINARY_DIR}/man/${page}.gz)
  endforeach()
  add_custom_target(tolva_manual_pages ALL DEPENDS ${compressed_pages})
  install(FILES ${compressed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # Debian keeps a package's licence as copyright in its doc folder.
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tolva maintainers <tolva@localhost>")
endif()

install(DIRECTORY docs/ DESTINATION ${tolva_doc_dir}/docs)
# The examples and their pictures, without the batch programs a run in the
# source tree may have left there, nor what makes the pictures.
install(DIRECTORY examples/ DESTINATION ${tolva_doc_dir}/examples
        PATTERN "*.btm" EXCLUDE PATTERN "*.BTM" EXCLUDE
        PATTERN "make_pictures.sh" EXCLUDE PATTERN "screens.sha256" EXCLUDE)

# The web page goes in at packing time (cmake/package_web_page.cmake, which
# looks for emscripten then), so a build or `cmake --install` never waits on
# emscripten.
set(TOLVA_WEB_PAGE_BUILD ${CMAKE_BINARY_DIR}/web-page CACHE PATH
    "The build folder of the web page the package holds (web/build.sh builds it there)")
set(CPACK_TOLVA_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_TOLVA_WEB_PAGE_BUILD ${TOLVA_WEB_PAGE_BUILD})
set(CPACK_TOLVA_WEB_PREFIX ${tolva_web_prefix})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package_web_page.cmake)

set(CPACK_PACKAGE_NAME tolva)
set(CPACK_PACKAGE_VENDOR "Tolva")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Menu compiler for 4DOS batch menus, and a preview of the menu")
set(CPACK_PACKAGE_DESCRIPTION
    "tolva checks a small menu description and writes a batch program for the 4DOS command processor; tolva-preview shows the screen that program draws.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
