# The browser page: the game as zorvex.html/.js/.wasm, with the packaged data and the font preloaded into
# the page's file system, and the browser's persistent storage linked in; beside it the web app manifest,
# its icons, the offline worker and compressed copies of every file (tools/webserve/package-page.mjs).
add_executable(zorvex "${CMAKE_SOURCE_DIR}/src/app/web/WebMain.cpp")
target_link_libraries(zorvex PRIVATE zorvex_app)
set_target_properties(zorvex PROPERTIES SUFFIX ".html")
set(font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

# The font cut to the Latin letters, digits and punctuation the game and the texts it is sent can hold; a
# tenth of the whole font, which is most of what the page downloads. It keeps its hinting, so the letters
# are drawn as the desktop draws them.
find_program(ZORVEX_PYFTSUBSET pyftsubset REQUIRED)
set(web_font "${CMAKE_CURRENT_BINARY_DIR}/web-font/DejaVuSans-Bold.ttf")
add_custom_command(OUTPUT "${web_font}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/web-font"
    COMMAND "${ZORVEX_PYFTSUBSET}" "${font}" "--output-file=${web_font}" --layout-features=* --notdef-outline
            "--unicodes=U+0020-007E,U+00A0-017F,U+2010-2027,U+2030-203A,U+2044,U+20AC,U+2122,U+2190-2193,U+FFFD"
    DEPENDS "${font}"
    VERBATIM)

find_program(ZORVEX_RSVG_CONVERT rsvg-convert REQUIRED)
set(web_icons)
foreach(size 192 512)
    set(icon "${CMAKE_CURRENT_BINARY_DIR}/icon-${size}.png")
    add_custom_command(OUTPUT "${icon}"
        COMMAND "${ZORVEX_RSVG_CONVERT}" -w ${size} -h ${size} -o "${icon}" "${CMAKE_SOURCE_DIR}/web/icon.svg"
        DEPENDS "${CMAKE_SOURCE_DIR}/web/icon.svg"
        VERBATIM)
    list(APPEND web_icons "${icon}")
endforeach()
add_custom_target(zorvex_web_assets DEPENDS "${web_font}" ${web_icons})
add_dependencies(zorvex zorvex_web_assets)

# SDL's audio calls these from inline page script, where the linker cannot see them; the names start with
# '$', which no build tool passes through a command line unharmed, so they go in a response file.
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/web-library-functions.rsp"
     "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]\n")
target_link_options(zorvex PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sMINIFY_HTML=0
    -lidbfs.js
    "SHELL:@${CMAKE_CURRENT_BINARY_DIR}/web-library-functions.rsp"
    "-sEXPORTED_FUNCTIONS=['_main','_htons','_ntohs','_zorvex_state','_zorvex_button_point','_zorvex_route_point','_zorvex_board_button_point']"
    "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']"
    "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
    "SHELL:--preload-file ${web_font}@${font}")
set_property(TARGET zorvex APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/shell.html" "${web_font}")
add_custom_command(OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/zorvex-offline.js"
    COMMAND node "${CMAKE_SOURCE_DIR}/tools/webserve/package-page.mjs" "${CMAKE_CURRENT_BINARY_DIR}"
            "${CMAKE_SOURCE_DIR}/web"
    DEPENDS zorvex ${web_icons} "${CMAKE_SOURCE_DIR}/tools/webserve/package-page.mjs"
            "${CMAKE_SOURCE_DIR}/web/zorvex-offline.js" "${CMAKE_SOURCE_DIR}/web/zorvex.webmanifest"
    VERBATIM)
add_custom_target(zorvex_web_page ALL DEPENDS "${CMAKE_CURRENT_BINARY_DIR}/zorvex-offline.js")
