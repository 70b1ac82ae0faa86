# The browser build of the `lumivex` target: WebGL 1 and OpenAL built into Emscripten (no ports), the
# staged resources (fonts included) but the atlases packed into lumivex.data, and our own page beside
# the script. The atlases go into the bundle as files of their own: the page fetches one density's.
# Compile flags for size come from the "web" preset.
set(LUMIVEX_WEB_DIR ${CMAKE_SOURCE_DIR}/web)
set(LUMIVEX_WEB_POST_JS ${LUMIVEX_WEB_DIR}/lumivex-post.js)

target_link_options(lumivex PRIVATE
  -Oz -flto
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
  -lopenal
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  "-sEXPORTED_FUNCTIONS=_main,_lumivex_command,_lumivex_view,_malloc,_free"
  "-sEXPORTED_RUNTIME_METHODS=ccall"
  --post-js ${LUMIVEX_WEB_POST_JS}
  --preload-file ${LUMIVEX_RESOURCE_DIR}@/resources
  "--exclude-file=${LUMIVEX_RESOURCE_DIR}/atli/*"
  # The hd copies of the backgrounds would take the first download past 3 MB: the page shows the base ones.
  "--exclude-file=${LUMIVEX_RESOURCE_DIR}/large/*-hd.png")
# Emscripten's JavaScript optimiser needs acorn, which Debian's node-acorn puts outside node's own path.
find_path(LUMIVEX_NODE_ACORN acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs NO_CMAKE_FIND_ROOT_PATH)
if(NOT LUMIVEX_NODE_ACORN)
  message(FATAL_ERROR "The web build needs acorn for node: install the Debian package node-acorn "
                      "(tools/dev/setup installs it).")
endif()
# --preload-file packs the staged folder at link time: any change to the content relinks, and so does
# a font cut again by the configure step.
file(GLOB_RECURSE LUMIVEX_WEB_CONTENT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*
     ${LUMIVEX_FONT_DIR}/*)
set_target_properties(lumivex PROPERTIES
  CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${LUMIVEX_NODE_ACORN}"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site
  LINK_DEPENDS "${LUMIVEX_WEB_POST_JS};${LUMIVEX_WEB_CONTENT}")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${LUMIVEX_WEB_DIR}/index.html ${CMAKE_BINARY_DIR}/site/index.html
  DEPENDS ${LUMIVEX_WEB_DIR}/index.html
  COMMENT "Copying the page")
add_custom_target(lumivex_page ALL DEPENDS ${CMAKE_BINARY_DIR}/site/index.html)

# `web-bundle`: build/web/bundle, the one folder to upload (web/bundle.py: content-hashed names, the
# icons and manifest, .gz and, with Debian's brotli, .br beside each). It is built by default too, as
# web/serve.js and the browser tests serve it; site/ is the linker's output it is made from.
find_program(LUMIVEX_BROTLI brotli)
if(NOT LUMIVEX_BROTLI)
  message(STATUS "brotli not found: the web bundle gets .gz files only (Debian's brotli adds .br)")
  set(LUMIVEX_BROTLI "")
endif()
set(LUMIVEX_BUNDLE_DIR ${CMAKE_BINARY_DIR}/bundle)
file(GLOB LUMIVEX_WEB_ICONS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/dist/icons/*)
add_custom_command(OUTPUT ${LUMIVEX_BUNDLE_DIR}/index.html
  COMMAND ${LUMIVEX_SYSTEM_PYTHON} ${LUMIVEX_WEB_DIR}/bundle.py ${CMAKE_BINARY_DIR}/site
          ${LUMIVEX_RESOURCE_DIR}/atli ${CMAKE_SOURCE_DIR}/dist/icons ${LUMIVEX_BUNDLE_DIR} "${LUMIVEX_BROTLI}"
  DEPENDS lumivex ${CMAKE_BINARY_DIR}/site/index.html ${LUMIVEX_WEB_DIR}/bundle.py ${LUMIVEX_WEB_ICONS}
  COMMENT "Writing the web bundle")
add_custom_target(web-bundle ALL DEPENDS ${LUMIVEX_BUNDLE_DIR}/index.html)
