# Every dependency comes from a Debian package (tools/dev/setup installs them); nothing is downloaded.
if(EMSCRIPTEN)
  # Emscripten's built-in SDL-free html5, WebGL and OpenAL; no ports.
  add_library(lumivex_deps INTERFACE)
  target_include_directories(lumivex_deps SYSTEM INTERFACE /usr/include/stb /usr/include/rapidjson/..)
  return()
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(GLES2 REQUIRED IMPORTED_TARGET glesv2)
find_path(STB_INCLUDE_DIR stb_image.h PATHS /usr/include/stb REQUIRED)
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)

add_library(lumivex_deps INTERFACE)
target_include_directories(lumivex_deps SYSTEM INTERFACE ${STB_INCLUDE_DIR} ${RAPIDJSON_INCLUDE_DIR})
