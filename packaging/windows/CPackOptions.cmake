# Read by cpack for each generator: the ZIP packs the portable layout, the
# installer the installed one (see cmake/Packaging.cmake).
if(CPACK_GENERATOR STREQUAL "ZIP")
    set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_BORAMNIP_BUILD_DIR};boramnip;portable;/")
    set(CPACK_PACKAGE_FILE_NAME "boramnip-${CPACK_PACKAGE_VERSION}-windows-x64")
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
elseif(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_BORAMNIP_BUILD_DIR};boramnip;installed;/")
    set(CPACK_PACKAGE_FILE_NAME "boramnip-${CPACK_PACKAGE_VERSION}-setup")
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
endif()
