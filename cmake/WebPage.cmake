# The browser page: the game as zorvex.html/.js/.wasm, with the packaged data and the font preloaded into
# the page's file system, and the browser's persistent storage linked in.
add_executable(zorvex "${CMAKE_SOURCE_DIR}/src/app/web/WebMain.cpp")
target_link_libraries(zorvex PRIVATE zorvex_app)
set_target_properties(zorvex PROPERTIES SUFFIX ".html")
set(font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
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
    "-sEXPORTED_FUNCTIONS=['_main','_htons','_ntohs','_zorvex_state','_zorvex_button_point','_zorvex_route_point']"
    "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']"
    "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
    "SHELL:--preload-file ${font}@${font}")
set_property(TARGET zorvex APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/shell.html")
