# The game runs from <build>/resources: the committed resources/ plus the fonts staged from Debian
# font packages (no font file is committed). Done at configure time and again by the
# `lumivex_resources` target.
set(LUMIVEX_RESOURCE_DIR ${CMAKE_BINARY_DIR}/resources)
if(EXISTS ${CMAKE_SOURCE_DIR}/cmake/Fonts.cmake)
  include(${CMAKE_SOURCE_DIR}/cmake/Fonts.cmake)
endif()
# Each folder that mirrors one of resources/ is emptied first, so a file deleted or renamed there
# (an atlas page the packer no longer writes) leaves the build tree too instead of being installed or
# packed into the web build.
file(GLOB LUMIVEX_RESOURCE_FOLDERS LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)
set(LUMIVEX_STAGED_FOLDERS)
foreach(folder ${LUMIVEX_RESOURCE_FOLDERS})
  get_filename_component(name ${folder} NAME)
  list(APPEND LUMIVEX_STAGED_FOLDERS ${LUMIVEX_RESOURCE_DIR}/${name})
endforeach()
add_custom_target(lumivex_resources ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMIVEX_RESOURCE_DIR}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${LUMIVEX_STAGED_FOLDERS}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/resources ${LUMIVEX_RESOURCE_DIR}
  COMMENT "Staging resources")
if(NOT EMSCRIPTEN)
  # The window's icon; the browser's page has its own (web/).
  add_custom_command(TARGET lumivex_resources POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/dist/icons/lumivex-64.png ${LUMIVEX_RESOURCE_DIR}/icon.png)
endif()
