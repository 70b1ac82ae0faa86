# Every dependency comes from a Debian package (tools/dev/setup installs them); nothing is downloaded.
if(EMSCRIPTEN)
  # Emscripten's built-in html5, WebGL and OpenAL; no ports. The header-only libraries come from the
  # same Debian packages as on the desktop, but /usr/include itself must stay off the include path (its
  # C library headers are the host's), so RapidJSON is reached through a folder holding only a link to it.
  find_path(STB_INCLUDE_DIR stb_image.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  find_path(RAPIDJSON_HOST_DIR rapidjson/document.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(LUMIVEX_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
  file(MAKE_DIRECTORY ${LUMIVEX_WEB_INCLUDE})
  file(CREATE_LINK ${RAPIDJSON_HOST_DIR}/rapidjson ${LUMIVEX_WEB_INCLUDE}/rapidjson SYMBOLIC)
  add_library(lumivex_deps INTERFACE)
  target_include_directories(lumivex_deps SYSTEM INTERFACE ${STB_INCLUDE_DIR} ${LUMIVEX_WEB_INCLUDE})
  return()
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(GLES2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
find_path(STB_INCLUDE_DIR stb_image.h PATHS /usr/include/stb REQUIRED)
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)

add_library(lumivex_deps INTERFACE)
target_include_directories(lumivex_deps SYSTEM INTERFACE ${STB_INCLUDE_DIR} ${RAPIDJSON_INCLUDE_DIR})
