# The browser build's data package and its site: the folder a static host
# serves (BORAMNIP_SITE_DIR, target boramnip_site, built by default), made by
# scripts/site/make-site.js from the page, the program and the app icons, with
# the version named in the service worker and precompressed copies beside the
# files. `cmake --install <build> --prefix <folder>` copies exactly that folder.
# Included from the browser block of game/CMakeLists.txt.
include(WebFont)

# The pictures as they are and the font cut down to the game's characters,
# at /assets where the program looks for them.
target_link_options(boramnip PRIVATE
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/game/assets/icons@/assets/icons"
    "SHELL:--preload-file ${BORAMNIP_WEB_FONT}@/assets/fonts/malgun.ttf"
    "SHELL:--exclude-file *.svg")
add_dependencies(boramnip boramnip_web_font)
set_property(TARGET boramnip APPEND PROPERTY LINK_DEPENDS ${BORAMNIP_WEB_FONT})

find_program(BORAMNIP_NODE NAMES node nodejs REQUIRED)

set(BORAMNIP_SITE_DIR ${PROJECT_BINARY_DIR}/site)
set(_boramnip_web ${PROJECT_SOURCE_DIR}/web)
# The page's own files; the worker is a template that make-site.js fills in,
# the page's script (web/page) is joined by it into one file, and web/dev
# holds stand-ins for working on the page, not for hosting.
file(GLOB _boramnip_site_page CONFIGURE_DEPENDS RELATIVE ${_boramnip_web}
     ${_boramnip_web}/*.html ${_boramnip_web}/*.js ${_boramnip_web}/*.css
     ${_boramnip_web}/*.webmanifest ${_boramnip_web}/icons/*.png ${_boramnip_web}/page/*.js
     ${_boramnip_web}/records/*.js ${_boramnip_web}/records/*.css)
list(REMOVE_ITEM _boramnip_site_page sw.js)
set(_boramnip_site_files)
set(_boramnip_site_depends)
foreach(file IN LISTS _boramnip_site_page)
    list(APPEND _boramnip_site_files ${file}=${_boramnip_web}/${file})
    list(APPEND _boramnip_site_depends ${_boramnip_web}/${file})
endforeach()
set(_boramnip_program_dir $<TARGET_FILE_DIR:boramnip>)
list(APPEND _boramnip_site_files
     ${_boramnip_program_dir}/boramnip.js ${_boramnip_program_dir}/boramnip.wasm
     ${_boramnip_program_dir}/boramnip.data
     # The guide points to the research notes; the font travels with its licence.
     ${PROJECT_SOURCE_DIR}/game/RESEARCH_BASIS.md
     FONT-LICENSE-OFL.txt=${PROJECT_SOURCE_DIR}/game/assets/fonts/OFL.txt
     # Every Hangul syllable, fetched by the page only for a typed name's letters.
     fonts/hangul.ttf=${BORAMNIP_WEB_HANGUL_FONT})

add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/site.stamp
    COMMAND ${BORAMNIP_NODE} ${PROJECT_SOURCE_DIR}/scripts/site/make-site.js
            --out ${BORAMNIP_SITE_DIR} --worker ${_boramnip_web}/sw.js ${_boramnip_site_files}
    COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/site.stamp
    DEPENDS boramnip $<TARGET_FILE:boramnip> ${_boramnip_site_depends} ${_boramnip_web}/sw.js
            ${PROJECT_SOURCE_DIR}/scripts/site/make-site.js ${PROJECT_SOURCE_DIR}/game/RESEARCH_BASIS.md
            ${PROJECT_SOURCE_DIR}/game/assets/fonts/OFL.txt ${BORAMNIP_WEB_HANGUL_FONT}
    COMMENT "Putting the site together in ${BORAMNIP_SITE_DIR}"
    VERBATIM)
add_custom_target(boramnip_site ALL DEPENDS ${PROJECT_BINARY_DIR}/site.stamp)

# Only what a host serves: no build leftovers, no libraries, no sources.
# Emscripten's own default prefix is its library folder, never a place for a
# site: without --prefix the site goes to <build>/www.
if(CMAKE_INSTALL_PREFIX STREQUAL "${EMSCRIPTEN_SYSROOT}")
    set_property(CACHE CMAKE_INSTALL_PREFIX PROPERTY VALUE ${PROJECT_BINARY_DIR}/www)
    set(CMAKE_INSTALL_PREFIX ${PROJECT_BINARY_DIR}/www)
endif()
install(DIRECTORY ${BORAMNIP_SITE_DIR}/ DESTINATION .)
