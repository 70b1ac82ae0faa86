# Stages the four font files the game names into ${LUMIVEX_RESOURCE_DIR}/fonts from Debian font
# packages (no font file is committed), with the fonts' licences beside them. A missing package stops
# the configure step with its name.
#   fonts/eb_garamond.ttf         EB Garamond 12 regular, EBGaramond12-Regular.ttf (fonts-ebgaramond-extra)
#   fonts/eb_garamond_italic.ttf  EB Garamond 12 italic, EBGaramond12-Italic.ttf (fonts-ebgaramond-extra)
#   fonts/im_fell_english_sc.ttf  the banner face: EB Garamond's small capitals, EBGaramondSC12-Regular.ttf
#   fonts/baskerville.ttc  the counter face: Old Standard regular (face 0) and bold (fonts-oldstandard) as
#                          one collection built with fontTools (python3-fonttools), renamed "Lumivex
#                          Counter" because the licence reserves the name "Old Standard" for the originals
# The web build cuts each to the characters the game can draw (tools/fonts/subset.py). The install
# (cmake/Install.cmake) puts each original under its own name and the fixed paths as links to them.
set(LUMIVEX_FONT_DIR ${LUMIVEX_RESOURCE_DIR}/fonts)
set(LUMIVEX_FONT_LICENCES ${CMAKE_SOURCE_DIR}/tools/fonts/licences/EBGaramond-OFL.txt
                          ${CMAKE_SOURCE_DIR}/tools/fonts/licences/OldStandard-OFL.txt)
set(LUMIVEX_COUNTER_FAMILY "Lumivex Counter")
file(MAKE_DIRECTORY ${LUMIVEX_FONT_DIR})

function(lumivex_require_font out path package)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "Font ${path} is missing: install the Debian package ${package} "
                        "(tools/dev/setup installs it).")
  endif()
  set(${out} ${path} PARENT_SCOPE)
endfunction()

lumivex_require_font(garamond /usr/share/fonts/truetype/ebgaramond/EBGaramond12-Regular.ttf fonts-ebgaramond-extra)
lumivex_require_font(garamond_italic /usr/share/fonts/truetype/ebgaramond/EBGaramond12-Italic.ttf fonts-ebgaramond-extra)
lumivex_require_font(banner /usr/share/fonts/truetype/ebgaramond/EBGaramondSC12-Regular.ttf fonts-ebgaramond-extra)
lumivex_require_font(counter_regular /usr/share/fonts/truetype/fonts-oldstandard/OldStandard-Regular.ttf fonts-oldstandard)
lumivex_require_font(counter_bold /usr/share/fonts/truetype/fonts-oldstandard/OldStandard-Bold.ttf fonts-oldstandard)
# The fixed path each original font file serves, in pairs.
set(LUMIVEX_FONT_PATHS eb_garamond.ttf ${garamond} eb_garamond_italic.ttf ${garamond_italic}
                       im_fell_english_sc.ttf ${banner})

# Debian's own interpreter first: python3-fonttools installs into it, not into a private one on PATH.
find_program(LUMIVEX_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT LUMIVEX_SYSTEM_PYTHON)
  find_program(LUMIVEX_SYSTEM_PYTHON python3)
endif()

function(lumivex_font_tool what)
  if(NOT LUMIVEX_SYSTEM_PYTHON)
    message(FATAL_ERROR "Building ${what} needs python3: install the Debian package python3.")
  endif()
  execute_process(COMMAND ${LUMIVEX_SYSTEM_PYTHON} ${ARGN} RESULT_VARIABLE result ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    if(error MATCHES "fontTools")
      message(FATAL_ERROR "Building ${what} needs fontTools: install the Debian package python3-fonttools.\n${error}")
    endif()
    message(FATAL_ERROR "Building ${what} failed:\n${error}")
  endif()
endfunction()

foreach(licence ${LUMIVEX_FONT_LICENCES})
  configure_file(${licence} ${LUMIVEX_FONT_DIR} COPYONLY)
endforeach()

set(counter_ttc ${LUMIVEX_FONT_DIR}/baskerville.ttc)
if(EMSCRIPTEN)
  # Every character the strings file, the other catalogues and the game's own sources hold, plus
  # printable ASCII; a change to them configures again.
  set(font_chars --chars-from ${CMAKE_SOURCE_DIR}/resources/data --chars-from ${CMAKE_SOURCE_DIR}/Classes)
  file(GLOB_RECURSE char_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/data/*
       ${CMAKE_SOURCE_DIR}/Classes/*)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${char_sources}
               ${CMAKE_SOURCE_DIR}/tools/fonts/subset.py)
  set(subset ${CMAKE_SOURCE_DIR}/tools/fonts/subset.py)
  while(LUMIVEX_FONT_PATHS)
    list(POP_FRONT LUMIVEX_FONT_PATHS name original)
    lumivex_font_tool(fonts/${name} ${subset} ${font_chars} ${LUMIVEX_FONT_DIR}/${name} ${original})
  endwhile()
  lumivex_font_tool(fonts/baskerville.ttc ${subset} --family ${LUMIVEX_COUNTER_FAMILY} ${font_chars}
                    ${counter_ttc} ${counter_regular} ${counter_bold})
  return()
endif()

# What the install puts in share/lumivex/fonts: each original under its own name, the fixed paths as
# links to them, the collection and the licences.
set(LUMIVEX_INSTALL_FONT_DIR ${CMAKE_BINARY_DIR}/install-fonts)
file(MAKE_DIRECTORY ${LUMIVEX_INSTALL_FONT_DIR})
# With LUMIVEX_SYSTEM_FONTS (the Debian package) the own-named files are links into the system's font
# packages instead of copies, and the package depends on those.
option(LUMIVEX_SYSTEM_FONTS "Install links to the system's font files instead of copies" OFF)
function(lumivex_install_font original)
  get_filename_component(own_name ${original} NAME)
  if(LUMIVEX_SYSTEM_FONTS)
    file(RELATIVE_PATH target ${CMAKE_INSTALL_FULL_DATADIR}/lumivex/fonts ${original})
    file(CREATE_LINK ${target} ${LUMIVEX_INSTALL_FONT_DIR}/${own_name} SYMBOLIC)
  else()
    configure_file(${original} ${LUMIVEX_INSTALL_FONT_DIR} COPYONLY)
  endif()
endfunction()
foreach(original ${counter_regular} ${counter_bold})
  lumivex_install_font(${original})
endforeach()
while(LUMIVEX_FONT_PATHS)
  list(POP_FRONT LUMIVEX_FONT_PATHS name original)
  configure_file(${original} ${LUMIVEX_FONT_DIR}/${name} COPYONLY)
  lumivex_install_font(${original})
  get_filename_component(own_name ${original} NAME)
  file(CREATE_LINK ${own_name} ${LUMIVEX_INSTALL_FONT_DIR}/${name} SYMBOLIC)
endwhile()
if(NOT EXISTS ${counter_ttc} OR ${counter_regular} IS_NEWER_THAN ${counter_ttc}
   OR ${CMAKE_SOURCE_DIR}/tools/fonts/make_ttc.py IS_NEWER_THAN ${counter_ttc})
  lumivex_font_tool(fonts/baskerville.ttc ${CMAKE_SOURCE_DIR}/tools/fonts/make_ttc.py
                    --family ${LUMIVEX_COUNTER_FAMILY} ${counter_ttc} ${counter_regular} ${counter_bold})
endif()
configure_file(${counter_ttc} ${LUMIVEX_INSTALL_FONT_DIR} COPYONLY)
foreach(licence ${LUMIVEX_FONT_LICENCES})
  configure_file(${licence} ${LUMIVEX_INSTALL_FONT_DIR} COPYONLY)
endforeach()
