# Cross-compiles for 64-bit Windows with Debian's MinGW-w64, POSIX thread
# model (the win32 model of GCC 12 has no std::mutex or std::thread).
#
# BORAMNIP_WINDOWS_DEPS names the prefix that scripts/build-windows-deps.sh
# filled with SDL2, SDL2_ttf and SDL2_image; libraries, headers and CMake
# packages are searched there and in the MinGW sysroot only, never on the
# build machine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(BORAMNIP_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BORAMNIP_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BORAMNIP_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${BORAMNIP_MINGW_TRIPLE}-windres)

# Try-compiles see the same variable, so a prefix given on the command line
# also reaches them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BORAMNIP_WINDOWS_DEPS)
if(NOT BORAMNIP_WINDOWS_DEPS AND DEFINED ENV{BORAMNIP_WINDOWS_DEPS})
    set(BORAMNIP_WINDOWS_DEPS "$ENV{BORAMNIP_WINDOWS_DEPS}")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${BORAMNIP_MINGW_TRIPLE})
if(BORAMNIP_WINDOWS_DEPS)
    list(PREPEND CMAKE_FIND_ROOT_PATH "${BORAMNIP_WINDOWS_DEPS}")
    # The host's pkg-config would otherwise report Linux libraries.
    set(ENV{PKG_CONFIG_LIBDIR} "${BORAMNIP_WINDOWS_DEPS}/lib/pkgconfig")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest and gtest_discover_tests run the test programs through Wine, by a
# script that starts a program again when Wine failed to start it at all.
# Debian puts the 64-bit loader outside PATH.
find_program(BORAMNIP_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(BORAMNIP_WINE64)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        "${CMAKE_CURRENT_LIST_DIR}/../../tests/windows/run-under-wine.sh;${BORAMNIP_WINE64}")
endif()
