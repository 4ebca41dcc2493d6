# Run by cpack after it has put the package's files in its staging folder and
# before it packs them: builds the web page with web/build.sh and installs it
# there, in web/ under CPACK_TOLVA_WEB_PREFIX. Without emscripten the
# package is made without the page, with a warning.
find_program(TOLVA_EMCMAKE emcmake)
if(NOT TOLVA_EMCMAKE)
  message(WARNING "emscripten is not installed (apt-get install -y emscripten): the package holds no web page")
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
