# The browser build installs as a folder for any static host (scripts/web --dist DIR): the page as
# index.html beside its script, code and data, each also kept compressed (.gz, and .br where brotli is
# installed) so a server that serves precompressed files sends them as they are. The store metadata's
# screenshots sit under screenshots/, where it expects them on the game's page.
set(page_dir "${CMAKE_BINARY_DIR}/src")
install(FILES "${page_dir}/zorvex.html" DESTINATION . RENAME index.html)
install(FILES "${page_dir}/zorvex.js" "${page_dir}/zorvex.wasm" "${page_dir}/zorvex.data" DESTINATION .)
install(DIRECTORY "${CMAKE_SOURCE_DIR}/packaging/screenshots/" DESTINATION screenshots)
install(CODE [[
    set(site "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
    find_program(brotli_program brotli)
    foreach(name index.html zorvex.js zorvex.wasm zorvex.data)
        execute_process(COMMAND gzip -9nkf "${site}/${name}" COMMAND_ERROR_IS_FATAL ANY)
        if(brotli_program)
            execute_process(COMMAND "${brotli_program}" -kf "${site}/${name}" COMMAND_ERROR_IS_FATAL ANY)
        endif()
    endforeach()
]])
