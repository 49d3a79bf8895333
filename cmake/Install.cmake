# Install rules. `cmake --install BUILD [--prefix P]` lays the game out as Linux desktop software, with
# the programs and data where Debian keeps games:
#   games/zorvex, games/zorvex-window      the programs
#   share/games/zorvex/                    the packaged data
#   share/applications, share/metainfo     the menu entry and the store metadata
#   share/icons/hicolor/*/apps             the icon, 48 to 512 px and scalable
#   share/man/man6/zorvex.6.gz             the manual page
# The programs find their data by the path from their own folder to it, so the tree runs wherever it is
# copied or unpacked. The build folder keeps running on the source tree's data/.
include(GNUInstallDirs)

set(ZORVEX_APP_ID "org.zorvex.Zorvex")
set(ZORVEX_HOMEPAGE "https://zorvex.org" CACHE STRING
    "Address of the game's page; the store metadata points at screenshots under it")
set(ZORVEX_INSTALL_BINDIR "games" CACHE STRING "Folder under the prefix for the programs")
set(ZORVEX_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/games/zorvex" CACHE STRING
    "Folder under the prefix for the packaged data")
set(ZORVEX_INSTALL_ICONDIR "${CMAKE_INSTALL_DATADIR}/icons/hicolor")

if(EMSCRIPTEN)
    include(${CMAKE_SOURCE_DIR}/cmake/WebInstall.cmake)
    return()
endif()

set(bin_dir "${CMAKE_INSTALL_PREFIX}/${ZORVEX_INSTALL_BINDIR}")
file(RELATIVE_PATH data_from_bin "${bin_dir}" "${CMAKE_INSTALL_PREFIX}/${ZORVEX_INSTALL_DATADIR}")
file(RELATIVE_PATH icon_from_bin "${bin_dir}"
     "${CMAKE_INSTALL_PREFIX}/${ZORVEX_INSTALL_ICONDIR}/256x256/apps/${ZORVEX_APP_ID}.png")
set_property(SOURCE "${CMAKE_SOURCE_DIR}/src/core/InstallLayout.cpp" DIRECTORY "${CMAKE_SOURCE_DIR}/src"
             APPEND PROPERTY COMPILE_DEFINITIONS ZORVEX_APP_ID="${ZORVEX_APP_ID}"
             ZORVEX_DATA_FROM_BIN="${data_from_bin}" ZORVEX_ICON_FROM_BIN="${icon_from_bin}")

install(TARGETS zorvex zorvex-window RUNTIME DESTINATION "${ZORVEX_INSTALL_BINDIR}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/data/" DESTINATION "${ZORVEX_INSTALL_DATADIR}")

add_subdirectory(${CMAKE_SOURCE_DIR}/packaging ${CMAKE_BINARY_DIR}/packaging)
include(${CMAKE_SOURCE_DIR}/cmake/DebianPackage.cmake)

if(ZORVEX_TESTS)
    add_test(NAME Install.AMovedTreeRunsFromTheRootFolder
        COMMAND "${CMAKE_SOURCE_DIR}/tests/install/check-installed-tree" "${CMAKE_BINARY_DIR}")
    set_tests_properties(Install.AMovedTreeRunsFromTheRootFolder PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
    # A sanitizer build is never what gets packaged.
    if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
        add_test(NAME Install.TheDebianPackageIsLintianCleanAndPlaysUnpacked
            COMMAND "${CMAKE_SOURCE_DIR}/tests/install/check-debian-package" "${CMAKE_BINARY_DIR}")
        set_tests_properties(Install.TheDebianPackageIsLintianCleanAndPlaysUnpacked
            PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
    endif()
endif()
