# The Debian package: `cmake --preset deb && cmake --build --preset deb && cpack --preset deb` writes
# build/deb/lumivex_<version>_<arch>.deb, the install of cmake/Install.cmake under /usr with the game
# in /usr/games, as Debian keeps games, and the fonts linked from Debian's font packages (cpack in any
# other build tree packages that tree's layout). dpkg-shlibdeps finds the libraries the game links
# (SDL2, OpenAL, EGL, GL ES); the game also needs an EGL driver, which Mesa's packages give anywhere.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumivex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Lumivex developers")
set(CPACK_PACKAGE_CONTACT "The Lumivex developers <lumivex@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle role-playing game: chain gems to cast spells")
set(CPACK_PACKAGE_DESCRIPTION
    "You are a wizard fighting waves of monsters. Drag through a 5 x 5 board of\n"
    "gems to draw a chain; a chain shaped like one of your six spells casts it.\n"
    "Levels on a scrolling map teach new spells, a spellbook equips them, and an\n"
    "endless arena waits once the map is won.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl-mesa0 | libegl-vendor")
if(LUMIVEX_SYSTEM_FONTS)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", fonts-ebgaramond-extra, fonts-oldstandard")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
include(CPack)
