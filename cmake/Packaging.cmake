# Install layouts and the packages people install: a Debian package on
# Linux; on Windows the portable ZIP and a per-user NSIS installer.
# Included after the targets exist.

# Linux and other Unix desktops (FHS). The program finds its data folder by
# the relative path from its own folder, so the tree works from /usr, from
# an unpacked package or an AppImage alike. The program's folder is not
# named "game", so an installed copy logs to the per-user data folder.
set(BORAMNIP_PROGRAM_INSTALL_DIR games)
set(BORAMNIP_DATA_INSTALL_DIR share/games/boramnip)
file(RELATIVE_PATH boramnip_data_from_program /prefix/${BORAMNIP_PROGRAM_INSTALL_DIR}
     /prefix/${BORAMNIP_DATA_INSTALL_DIR})
target_compile_definitions(platform_services
    PRIVATE BORAMNIP_DATA_FROM_PROGRAM_DIR="${boramnip_data_from_program}")

set(boramnip_app_id io.github.relko.boramnip)
set(boramnip_maintainer "Relko <boramnip@relko.example>")
set(boramnip_game_dir ${PROJECT_SOURCE_DIR}/game)
set(boramnip_linux_dir ${PROJECT_SOURCE_DIR}/packaging/linux)
set(boramnip_windows_dir ${PROJECT_SOURCE_DIR}/packaging/windows)

set(CPACK_PACKAGE_NAME boramnip)
set(CPACK_PACKAGE_VENDOR Relko)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "money-counting training game for older adults")
set(CPACK_STRIP_FILES ON)
# Values reach CPack as written here (Windows paths keep their backslashes).
set(CPACK_VERBATIM_VARIABLES ON)

if(EMSCRIPTEN)
    # The browser build installs its own folder for static hosting.
    return()
endif()

if(WIN32)
    # Two layouts, one install component each, and CPack picks the one of
    # the generator it runs (packaging/windows/CPackOptions.cmake):
    #   portable: the family folder of the ZIP, the program in game/ and its
    #             log in shared/session_logs beside it, inside the unpacked
    #             folder;
    #   installed: everything in the install folder itself, which is not
    #             named "game", so the log goes to %APPDATA%.
    enable_language(RC)
    target_sources(boramnip PRIVATE ${boramnip_windows_dir}/boramnip.rc)

    set(boramnip_readme_name "읽어 주세요.txt")
    set(boramnip_readme_out ${PROJECT_BINARY_DIR}/packaging/${boramnip_readme_name})
    # The note ships with Windows line ends and a byte-order mark, which
    # Notepad on older Windows needs to read it as UTF-8.
    file(READ ${boramnip_windows_dir}/${boramnip_readme_name} boramnip_readme)
    string(REPLACE "\n" "\r\n" boramnip_readme "${boramnip_readme}")
    string(ASCII 239 187 191 boramnip_bom)
    file(WRITE ${boramnip_readme_out} "${boramnip_bom}${boramnip_readme}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 ${boramnip_windows_dir}/${boramnip_readme_name})

    foreach(layout IN ITEMS portable installed)
        if(layout STREQUAL portable)
            set(program_dir game)
        else()
            set(program_dir .)
        endif()
        install(TARGETS boramnip RUNTIME DESTINATION ${program_dir} COMPONENT ${layout})
        install(DIRECTORY ${boramnip_game_dir}/assets DESTINATION ${program_dir}
                COMPONENT ${layout} PATTERN "*.svg" EXCLUDE)
        install(FILES ${boramnip_game_dir}/RESEARCH_BASIS.md DESTINATION . COMPONENT ${layout})
        install(FILES ${boramnip_game_dir}/assets/fonts/OFL.txt DESTINATION .
                RENAME FONT-LICENSE-OFL.txt COMPONENT ${layout})
        install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt
                COMPONENT ${layout})
    endforeach()
    install(FILES ${boramnip_readme_out} DESTINATION . COMPONENT portable)

    set(CPACK_GENERATOR ZIP NSIS)
    set(CPACK_PROJECT_CONFIG_FILE ${boramnip_windows_dir}/CPackOptions.cmake)
    set(CPACK_BORAMNIP_BUILD_DIR ${PROJECT_BINARY_DIR})
    # The installer's script: per user, in Korean (NSIS.template.in there).
    list(PREPEND CMAKE_MODULE_PATH ${boramnip_windows_dir})
    set(CPACK_NSIS_PACKAGE_NAME "보람닢")
    set(CPACK_NSIS_DISPLAY_NAME "보람닢")
    set(CPACK_PACKAGE_INSTALL_DIRECTORY "보람닢")
    set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY boramnip)
    set(CPACK_NSIS_INSTALL_ROOT [[$LOCALAPPDATA\Programs]])
    set(CPACK_NSIS_MUI_ICON ${boramnip_windows_dir}/boramnip.ico)
    set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
    include(CPack)
    return()
endif()

if(NOT UNIX OR APPLE)
    return()
endif()

# A read-only relocation table, as Debian links the programs it ships.
target_link_options(boramnip PRIVATE LINKER:-z,relro LINKER:-z,now)
install(TARGETS boramnip RUNTIME DESTINATION ${BORAMNIP_PROGRAM_INSTALL_DIR})
install(DIRECTORY ${boramnip_game_dir}/assets DESTINATION ${BORAMNIP_DATA_INSTALL_DIR}
        PATTERN "*.svg" EXCLUDE PATTERN "README.md" EXCLUDE PATTERN "OFL.txt" EXCLUDE)

install(FILES ${boramnip_linux_dir}/${boramnip_app_id}.desktop DESTINATION share/applications)
install(FILES ${boramnip_linux_dir}/${boramnip_app_id}.metainfo.xml DESTINATION share/metainfo)
foreach(size IN ITEMS 64 128 256 512)
    install(FILES ${boramnip_linux_dir}/icons/${size}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${boramnip_app_id}.png)
endforeach()
install(FILES ${boramnip_game_dir}/assets/icons/wallet.svg
        DESTINATION share/icons/hicolor/scalable/apps RENAME ${boramnip_app_id}.svg)

# Documentation as Debian lays it out: the copyright file (with the font's
# licence in full), the changelog and the manual page compressed without
# timestamps.
set(boramnip_doc_dir share/doc/${CPACK_PACKAGE_NAME})
file(READ ${boramnip_game_dir}/assets/fonts/OFL.txt boramnip_ofl)
string(REGEX REPLACE "\n+$" "" boramnip_ofl "${boramnip_ofl}")
string(REPLACE "\n" "\n " boramnip_ofl " ${boramnip_ofl}")
string(REGEX REPLACE "\n [ \t]*\n" "\n .\n" boramnip_ofl "${boramnip_ofl}")
string(REGEX REPLACE "\n [ \t]*\n" "\n .\n" boramnip_ofl "${boramnip_ofl}")
set(BORAMNIP_OFL_TEXT "${boramnip_ofl}")
configure_file(${boramnip_linux_dir}/copyright.in ${PROJECT_BINARY_DIR}/packaging/copyright @ONLY)

set(boramnip_gz_files)
foreach(source IN ITEMS changelog boramnip.6)
    set(out ${PROJECT_BINARY_DIR}/packaging/${source}.gz)
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E copy ${boramnip_linux_dir}/${source}
                ${PROJECT_BINARY_DIR}/packaging/${source}
        COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/packaging/${source}
        DEPENDS ${boramnip_linux_dir}/${source}
        VERBATIM)
    list(APPEND boramnip_gz_files ${out})
endforeach()
add_custom_target(boramnip_package_docs ALL DEPENDS ${boramnip_gz_files})

install(FILES ${PROJECT_BINARY_DIR}/packaging/copyright
              ${PROJECT_BINARY_DIR}/packaging/changelog.gz
              ${boramnip_game_dir}/RESEARCH_BASIS.md
        DESTINATION ${boramnip_doc_dir})
install(FILES ${boramnip_game_dir}/assets/fonts/OFL.txt DESTINATION ${boramnip_doc_dir}
        RENAME FONT-LICENSE-OFL.txt)
install(FILES ${PROJECT_BINARY_DIR}/packaging/boramnip.6.gz DESTINATION share/man/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${boramnip_maintainer}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Reading aloud needs a running speech-dispatcher with a Korean voice; the
# game plays without them, so they are recommended, not depended on (the
# library the program links, libspeechd2, is a dependency as any other).
if(TARGET PkgConfig::SPEECHD)
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "speech-dispatcher, speech-dispatcher-espeak-ng")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Korean banknotes and coins are laid out on a board and the player picks,\n"
    "from four large options, how much they add up to. Later levels give an\n"
    "amount and ask which notes and coins make it. Twenty levels of five\n"
    "questions, no time limit, large text, played with the keyboard, the mouse\n"
    "or a touch screen. Each session is appended to a CSV log in the player's\n"
    "data folder so that a carer can follow progress. The game trains, it does\n"
    "not diagnose or treat anything.")
string(JOIN "" CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
include(CPack)
