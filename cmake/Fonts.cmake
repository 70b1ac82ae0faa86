# Stages the four font files the game names into ${LUMIVEX_RESOURCE_DIR}/fonts from Debian font
# packages (no font file is committed). A missing package stops the configure step with its name.
#   fonts/eb_garamond.ttf, fonts/eb_garamond_italic.ttf  EB Garamond 12 (fonts-ebgaramond-extra)
#   fonts/im_fell_english_sc.ttf  the banner face: EB Garamond's small capitals (fonts-ebgaramond-extra)
#   fonts/baskerville.ttc  the counter face: a two-face collection built from Old Standard regular and
#                          bold (fonts-oldstandard) with fontTools (python3-fonttools); regular is face 0
set(LUMIVEX_FONT_DIR ${LUMIVEX_RESOURCE_DIR}/fonts)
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

configure_file(${garamond} ${LUMIVEX_FONT_DIR}/eb_garamond.ttf COPYONLY)
configure_file(${garamond_italic} ${LUMIVEX_FONT_DIR}/eb_garamond_italic.ttf COPYONLY)
configure_file(${banner} ${LUMIVEX_FONT_DIR}/im_fell_english_sc.ttf COPYONLY)

set(counter_ttc ${LUMIVEX_FONT_DIR}/baskerville.ttc)
if(NOT EXISTS ${counter_ttc} OR ${counter_regular} IS_NEWER_THAN ${counter_ttc})
  # Debian's own interpreter first: python3-fonttools installs into it, not into a private one on PATH.
  find_program(LUMIVEX_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
  if(NOT LUMIVEX_SYSTEM_PYTHON)
    find_program(LUMIVEX_SYSTEM_PYTHON python3)
  endif()
  if(NOT LUMIVEX_SYSTEM_PYTHON)
    message(FATAL_ERROR "Building fonts/baskerville.ttc needs python3: install the Debian package python3.")
  endif()
  execute_process(
    COMMAND ${LUMIVEX_SYSTEM_PYTHON} ${CMAKE_SOURCE_DIR}/tools/fonts/make_ttc.py ${counter_ttc}
            ${counter_regular} ${counter_bold}
    RESULT_VARIABLE ttc_result ERROR_VARIABLE ttc_error)
  if(NOT ttc_result EQUAL 0)
    if(ttc_error MATCHES "fontTools")
      message(FATAL_ERROR "Building fonts/baskerville.ttc needs fontTools: install the Debian package "
                          "python3-fonttools.\n${ttc_error}")
    endif()
    message(FATAL_ERROR "Building fonts/baskerville.ttc failed:\n${ttc_error}")
  endif()
endif()
