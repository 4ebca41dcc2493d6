# Run by cpack after it has put the package's files in its staging folder and
# before it packs them: builds the web page with web/build.sh and installs it
# there, in web/ under CPACK_TOLVA_WEB_PREFIX. Without emscripten, or npm
# (which brings the zip writer the page bundles), the package is made
# without the page, with a warning.
find_program(TOLVA_EMCMAKE emcmake)
find_program(TOLVA_NPM npm)
if(NOT TOLVA_EMCMAKE OR NOT TOLVA_NPM)
  message(WARNING "emscripten or npm is not installed (apt-get install -y emscripten npm): the package holds no web page")
  return()
endif()
execute_process(COMMAND bash ${CPACK_TOLVA_SOURCE_DIR}/web/build.sh ${CPACK_TOLVA_WEB_PAGE_BUILD}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
# The staging folder is DESTDIR, as for the package's other files; the
# prefix is /usr for the .deb and the folder's top for the zip.
string(REGEX REPLACE "^//+" "/" prefix "/${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_TOLVA_WEB_PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${CPACK_TEMPORARY_INSTALL_DIRECTORY}
                        ${CMAKE_COMMAND} --install ${CPACK_TOLVA_WEB_PAGE_BUILD}
                        --prefix ${prefix}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
