# The browser build installs as a folder for any static host (scripts/web --dist DIR): the page as
# index.html (and as zorvex.html, the name its offline worker keeps) beside its script, code, data, manifest,
# icons and worker, each with the compressed twins (.br, .gz) the build wrote, so a server that serves
# precompressed files sends them as they are. The store metadata's screenshots sit under screenshots/, where
# it expects them on the game's page.
set(page_dir "${CMAKE_BINARY_DIR}/src")
foreach(name zorvex.html zorvex.js zorvex.wasm zorvex.data zorvex.webmanifest zorvex-offline.js)
    install(FILES "${page_dir}/${name}" "${page_dir}/${name}.br" "${page_dir}/${name}.gz" DESTINATION .)
endforeach()
install(FILES "${page_dir}/icon-192.png" "${page_dir}/icon-512.png" DESTINATION .)
foreach(twin "" .br .gz)
    install(FILES "${page_dir}/zorvex.html${twin}" DESTINATION . RENAME "index.html${twin}")
endforeach()
install(DIRECTORY "${CMAKE_SOURCE_DIR}/packaging/screenshots/" DESTINATION screenshots)
