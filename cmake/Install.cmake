# The installed game: `cmake --install BUILD --prefix DIR` (component Runtime) gives
#   bin/tarnwick                                  the program; it finds share/tarnwick/res relative to itself
#   share/tarnwick/res/                           the packed resources
#   share/applications/<id>.desktop               the desktop's menu entry
#   share/icons/hicolor/<N>x<N>/apps/<id>.png     the icon, drawn by the asset generator at each size
#   share/metainfo/<id>.metainfo.xml              the software centres' description
#   share/man/man6/tarnwick.6                     the manual page of the flags
include(GNUInstallDirs)
set(TARNWICK_APP_ID com.mossgate.tarnwick)
set(_linux ${PROJECT_SOURCE_DIR}/app/linux)

install(TARGETS tarnwick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
# The resources and icons are what this build generates (a build without its resource step, such as
# a cross build that takes the native build's resources, installs the rest).
if(TARGET tarnwick_resources)
    install(DIRECTORY ${PROJECT_BINARY_DIR}/res/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tarnwick/res
            COMPONENT Runtime)
    foreach(_size 64 128 256 512)
        install(FILES ${TW_ICON_DIR}/${_size}x${_size}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps
                RENAME ${TARNWICK_APP_ID}.png COMPONENT Runtime)
    endforeach()
endif()
install(FILES ${_linux}/${TARNWICK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT Runtime)
configure_file(${_linux}/${TARNWICK_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/${TARNWICK_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${TARNWICK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT Runtime)
install(FILES ${_linux}/tarnwick.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT Runtime)

# The Debian package of the game: `cpack -G DEB` in the build folder writes tarnwick_<version>_<arch>.deb
# with the Runtime component under /usr; its dependencies come from the program's shared libraries
# (dpkg-shlibdeps).
set(CPACK_PACKAGE_NAME tarnwick)
set(CPACK_PACKAGE_VENDOR "Mossgate Games")
set(CPACK_PACKAGE_CONTACT "Mossgate Games <games@mossgate.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fruit-link puzzle game")
set(CPACK_PACKAGE_DESCRIPTION "Tap two tiles with the same fruit: when a path of at most three straight \
lines joins them through empty cells, both vanish. 126 levels with blocks and covers, items, a level \
editor, in English and Chinese.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The game alone: the libraries and headers for integrators (component Development) stay out.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Runtime)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_OUTPUT_FILE_PREFIX packages)
include(CPack)
