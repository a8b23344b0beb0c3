# SDL2, SDL2_ttf and SDL2_image from their CMake packages, shared or static,
# behind one name each so that every build (desktop, browser, Windows)
# links the same way.
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)

function(boramnip_pick_target out)
    foreach(candidate IN LISTS ARGN)
        if(TARGET ${candidate})
            set(${out} ${candidate} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "None of the targets ${ARGN} was found")
endfunction()

boramnip_pick_target(BORAMNIP_SDL2 SDL2::SDL2 SDL2::SDL2-static)
boramnip_pick_target(BORAMNIP_SDL2_TTF SDL2_ttf::SDL2_ttf SDL2_ttf::SDL2_ttf-static)
boramnip_pick_target(BORAMNIP_SDL2_IMAGE SDL2_image::SDL2_image SDL2_image::SDL2_image-static)

add_library(boramnip_sdl INTERFACE)
target_link_libraries(boramnip_sdl INTERFACE ${BORAMNIP_SDL2_IMAGE} ${BORAMNIP_SDL2_TTF} ${BORAMNIP_SDL2})

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    find_package(Fontconfig REQUIRED)
endif()

# The speech engines' worker threads (none in the browser, whose page speaks).
if(NOT EMSCRIPTEN)
    find_package(Threads REQUIRED)
endif()

# Reading aloud on Linux goes through speech-dispatcher's libspeechd
# (Debian: libspeechd-dev); without it the game builds with no voice, and
# says so when asked to read.
option(BORAMNIP_USE_SPEECHD "Read aloud through speech-dispatcher when libspeechd is found" ON)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND BORAMNIP_USE_SPEECHD)
    find_package(PkgConfig QUIET)
    if(PKG_CONFIG_FOUND)
        pkg_check_modules(SPEECHD QUIET IMPORTED_TARGET speech-dispatcher)
    endif()
    if(TARGET PkgConfig::SPEECHD)
        message(STATUS "Reading aloud: speech-dispatcher ${SPEECHD_VERSION}")
    else()
        message(STATUS "Reading aloud: libspeechd not found (libspeechd-dev), built without a voice")
    endif()
endif()
