# The browser build: emscripten with the libraries scripts/web built from Debian's sources into
# ZORVEX_WEB_PREFIX. The targets carry the native names, so the layers link the same way on both platforms.
set(ZORVEX_WEB_PREFIX "" CACHE PATH "Where scripts/web installed the browser libraries")
if(NOT EXISTS "${ZORVEX_WEB_PREFIX}/include/SDL2/SDL.h")
    message(FATAL_ERROR "ZORVEX_WEB_PREFIX must name the folder scripts/web built the libraries into")
endif()
enable_language(C)

set(web_flags -fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_compile_options(${web_flags})
add_link_options(-fexceptions -mtail-call)

function(zorvex_web_library target)
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    foreach(name IN LISTS ARGN)
        find_library(found_${name} NAMES ${name} PATHS "${ZORVEX_WEB_PREFIX}/lib" NO_DEFAULT_PATH
                     NO_CMAKE_FIND_ROOT_PATH REQUIRED)
        target_link_libraries(${target} INTERFACE "${found_${name}}")
    endforeach()
    target_include_directories(${target} INTERFACE "${ZORVEX_WEB_PREFIX}/include"
                                                   "${ZORVEX_WEB_PREFIX}/include/SDL2")
endfunction()

zorvex_web_library(SDL2::SDL2 SDL2)
zorvex_web_library(SDL2_ttf::SDL2_ttf SDL2_ttf freetype)
zorvex_web_library(SDL2_image::SDL2_image SDL2_image)
zorvex_web_library(SDL2_mixer::SDL2_mixer SDL2_mixer)
target_link_libraries(SDL2_ttf::SDL2_ttf INTERFACE SDL2::SDL2)
target_link_libraries(SDL2_image::SDL2_image INTERFACE SDL2::SDL2)
target_link_libraries(SDL2_mixer::SDL2_mixer INTERFACE SDL2::SDL2)

# SQLite from its amalgamation: one thread, and no write-ahead log, which needs shared memory the browser's
# file system does not give; the store falls back to its rollback journal.
add_library(zorvex_web_sqlite STATIC "${ZORVEX_WEB_PREFIX}/src/sqlite3.c")
target_compile_definitions(zorvex_web_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_WAL SQLITE_OMIT_LOAD_EXTENSION)
target_compile_options(zorvex_web_sqlite PRIVATE -w)
target_include_directories(zorvex_web_sqlite PUBLIC "${ZORVEX_WEB_PREFIX}/include")
add_library(SQLite::SQLite3 ALIAS zorvex_web_sqlite)

# Header-only libraries come from the build machine's Debian packages, through a folder that holds them
# alone so no other host header is in reach.
set(host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${host_headers}")
file(CREATE_LINK /usr/include/nlohmann "${host_headers}/nlohmann" SYMBOLIC)
file(CREATE_LINK /usr/include/CLI "${host_headers}/CLI" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${host_headers}")
add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
target_include_directories(CLI11::CLI11 INTERFACE "${host_headers}")

# stb_image, which the picture decoder reads headers with, compiled here from the same Debian header the
# desktop's libstb is built from.
file(CREATE_LINK /usr/include/stb "${host_headers}/stb" SYMBOLIC)
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/stb_image.c"
     CONTENT "#define STB_IMAGE_IMPLEMENTATION\n#include <stb/stb_image.h>\n#define STB_IMAGE_RESIZE_IMPLEMENTATION\n#include <stb/stb_image_resize.h>\n")
add_library(zorvex_web_stb STATIC "${CMAKE_BINARY_DIR}/stb_image.c")
target_compile_options(zorvex_web_stb PRIVATE -w)
target_include_directories(zorvex_web_stb PUBLIC "${host_headers}")
add_library(PkgConfig::STB ALIAS zorvex_web_stb)

# The browser's fetch stands in for libcurl.
add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)
find_package(Threads REQUIRED)
