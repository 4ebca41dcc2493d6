# What the packages hold and how cpack makes them: a .deb on Linux (both
# programs in /usr/bin, stripped, with their manual pages, and the README,
# docs, examples and licence under /usr/share/doc/tolva), a .zip on Windows (both .exe, README,
# LICENSE). `cmake --build B --target package` makes the host's package.
include(GNUInstallDirs)

if(WIN32)
  install(TARGETS tolva tolva-preview RUNTIME DESTINATION .)
  install(FILES README.md LICENSE DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "tolva-${PROJECT_VERSION}-win64")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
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
  install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
  # The examples and their pictures, without the batch programs a run in the
  # source tree may have left there, nor what makes the pictures.
  install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
          PATTERN "*.btm" EXCLUDE PATTERN "*.BTM" EXCLUDE
          PATTERN "make_pictures.sh" EXCLUDE PATTERN "screens.sha256" EXCLUDE)
  # Debian keeps a package's licence as copyright in its doc folder.
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tolva maintainers <tolva@localhost>")
endif()

set(CPACK_PACKAGE_NAME tolva)
set(CPACK_PACKAGE_VENDOR "Tolva")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Menu compiler for 4DOS batch menus, and a preview of the menu")
set(CPACK_PACKAGE_DESCRIPTION
    "tolva checks a small menu description and writes a batch program for the 4DOS command processor; tolva-preview shows the screen that program draws.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
