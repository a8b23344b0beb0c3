# The browser build's font: the game's font cut down to the characters that
# the game and its page can show (scripts/site/font_subset.py), so a phone
# downloads 90 KB instead of 1 MB. The native test build makes it too, so
# that the font-coverage test proves the cut font complete. A second cut holds
# every Hangul syllable, for the names players type; the page fetches it only
# when a name needs it.
#
# Defines the target boramnip_web_font and BORAMNIP_WEB_FONT and
# BORAMNIP_WEB_HANGUL_FONT, the files made.
include_guard(GLOBAL)

# Debian's fontTools belongs to Debian's python3, which another python3
# earlier on PATH (a pyenv, a venv) may lack.
set(_boramnip_python_candidates /usr/bin/python3)
find_program(_boramnip_path_python python3)
if(_boramnip_path_python)
    list(APPEND _boramnip_python_candidates ${_boramnip_path_python})
endif()
if(NOT BORAMNIP_FONTTOOLS_PYTHON)
    foreach(candidate IN LISTS _boramnip_python_candidates)
        execute_process(COMMAND ${candidate} -c "import fontTools.subset"
                        RESULT_VARIABLE _boramnip_fonttools_missing OUTPUT_QUIET ERROR_QUIET)
        if(_boramnip_fonttools_missing EQUAL 0)
            set(BORAMNIP_FONTTOOLS_PYTHON ${candidate} CACHE FILEPATH
                "A python3 that has fontTools, for the browser build's font")
            break()
        endif()
    endforeach()
endif()
if(NOT BORAMNIP_FONTTOOLS_PYTHON)
    message(FATAL_ERROR "The browser build's font needs fontTools: apt-get install python3-fonttools "
                        "(scripts/install-deps.sh test and scripts/web.sh install it)")
endif()

# Every file whose texts can reach the screen; new files are picked up at the
# next build.
file(GLOB_RECURSE _boramnip_font_text_sources CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/game/*.cpp ${PROJECT_SOURCE_DIR}/game/*.h
     ${PROJECT_SOURCE_DIR}/shared/*.cpp ${PROJECT_SOURCE_DIR}/shared/*.h)
file(GLOB _boramnip_font_page_sources CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/web/*.js ${PROJECT_SOURCE_DIR}/web/*.html
     ${PROJECT_SOURCE_DIR}/web/page/*.js ${PROJECT_SOURCE_DIR}/web/records/*.js)
list(APPEND _boramnip_font_text_sources ${_boramnip_font_page_sources})
list(SORT _boramnip_font_text_sources)

set(BORAMNIP_WEB_FONT ${PROJECT_BINARY_DIR}/web-font/malgun.ttf)
add_custom_command(OUTPUT ${BORAMNIP_WEB_FONT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/web-font
    COMMAND ${BORAMNIP_FONTTOOLS_PYTHON} ${PROJECT_SOURCE_DIR}/scripts/site/font_subset.py
            ${PROJECT_SOURCE_DIR}/game/assets/fonts/malgun.ttf ${BORAMNIP_WEB_FONT}
            ${_boramnip_font_text_sources}
    DEPENDS ${PROJECT_SOURCE_DIR}/scripts/site/font_subset.py
            ${PROJECT_SOURCE_DIR}/game/assets/fonts/malgun.ttf ${_boramnip_font_text_sources}
    COMMENT "Cutting the font down to the game's characters"
    VERBATIM)
set(BORAMNIP_WEB_HANGUL_FONT ${PROJECT_BINARY_DIR}/web-font/hangul.ttf)
add_custom_command(OUTPUT ${BORAMNIP_WEB_HANGUL_FONT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/web-font
    COMMAND ${BORAMNIP_FONTTOOLS_PYTHON} ${PROJECT_SOURCE_DIR}/scripts/site/font_subset.py --hangul
            ${PROJECT_SOURCE_DIR}/game/assets/fonts/malgun.ttf ${BORAMNIP_WEB_HANGUL_FONT}
    DEPENDS ${PROJECT_SOURCE_DIR}/scripts/site/font_subset.py
            ${PROJECT_SOURCE_DIR}/game/assets/fonts/malgun.ttf
    COMMENT "Cutting the font down to the Hangul syllables, for typed names"
    VERBATIM)
add_custom_target(boramnip_web_font DEPENDS ${BORAMNIP_WEB_FONT} ${BORAMNIP_WEB_HANGUL_FONT})
