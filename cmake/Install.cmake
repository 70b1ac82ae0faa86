# What `cmake --install` puts under the prefix (or DESTDIR + prefix): the game in bin/, its resources
# in share/lumivex/ (found from the executable, so a moved prefix keeps working), the desktop entry,
# the icon at the theme's sizes and scalable, the AppStream metadata, the man page, the README and the
# licences. The package (cmake/Package.cmake) installs the same with the prefix /usr.
set(LUMIVEX_APP_ID org.lumivex.Lumivex)
set(LUMIVEX_RELEASE_DATE 2026-12-24) # the day of the release named in project(VERSION)
set(LUMIVEX_DIST ${CMAKE_SOURCE_DIR}/dist)
set(LUMIVEX_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(LUMIVEX_DATA_DEST ${CMAKE_INSTALL_DATADIR}/lumivex)
set(LUMIVEX_DOC_DEST ${CMAKE_INSTALL_DATADIR}/doc/lumivex)

# Installing and packaging take what the build made and build nothing themselves: CPack's preinstall
# step would otherwise restage the resources under tests that read them.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
install(TARGETS lumivex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${LUMIVEX_RESOURCE_DIR}/ DESTINATION ${LUMIVEX_DATA_DEST} PATTERN fonts EXCLUDE)
install(DIRECTORY ${LUMIVEX_INSTALL_FONT_DIR}/ DESTINATION ${LUMIVEX_DATA_DEST}/fonts)

install(FILES ${LUMIVEX_DIST}/${LUMIVEX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${LUMIVEX_DIST}/${LUMIVEX_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/dist/${LUMIVEX_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${LUMIVEX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${LUMIVEX_ICON_SIZES})
  install(FILES ${LUMIVEX_DIST}/icons/lumivex-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME lumivex.png)
endforeach()
install(FILES ${LUMIVEX_DIST}/icons/lumivex.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Man pages and the package's changelog go compressed, as man and Debian expect; -n keeps the bytes
# the same from build to build.
find_program(LUMIVEX_GZIP gzip REQUIRED)
configure_file(${LUMIVEX_DIST}/lumivex.6.in ${CMAKE_BINARY_DIR}/dist/lumivex.6 @ONLY)
configure_file(${LUMIVEX_DIST}/changelog.in ${CMAKE_BINARY_DIR}/dist/changelog @ONLY)
foreach(doc lumivex.6 changelog)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/dist/${doc}.gz
    COMMAND ${LUMIVEX_GZIP} -9nkf ${CMAKE_BINARY_DIR}/dist/${doc}
    DEPENDS ${CMAKE_BINARY_DIR}/dist/${doc})
endforeach()
add_custom_target(lumivex_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/dist/lumivex.6.gz ${CMAKE_BINARY_DIR}/dist/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/dist/lumivex.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE ${LUMIVEX_DIST}/copyright
              ${CMAKE_BINARY_DIR}/dist/changelog.gz ${LUMIVEX_FONT_LICENCES}
        DESTINATION ${LUMIVEX_DOC_DEST})
