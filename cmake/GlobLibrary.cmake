# Every layer of src/ becomes one library of all the .cpp files below its folder, so adding a file needs no
# edit here. A layer's headers are reachable only through its own include root, which holds nothing but its
# folder: a library sees the headers of the layers it links and no others. Sources of one platform only are
# left out of the other's build through ZORVEX_PLATFORM_EXCLUDE.
function(zorvex_layer name)
    cmake_parse_arguments(ARG "" "DIR" "EXCLUDE;LINK" ${ARGN})
    # Patterns are matched against paths from src/, written with a leading slash ("/platform/sdl/x.cpp"), so
    # where the checkout lives cannot decide what is built.
    file(GLOB_RECURSE found RELATIVE "${CMAKE_SOURCE_DIR}/src" CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${ARG_DIR}/*.cpp")
    list(TRANSFORM found PREPEND "/")
    foreach(pattern IN LISTS ARG_EXCLUDE ZORVEX_PLATFORM_EXCLUDE)
        list(FILTER found EXCLUDE REGEX "${pattern}")
    endforeach()
    list(TRANSFORM found PREPEND "${CMAKE_SOURCE_DIR}/src" OUTPUT_VARIABLE sources)
    add_library(${name} STATIC ${sources} "${CMAKE_SOURCE_DIR}/cmake/empty.cpp")

    set(root "${CMAKE_BINARY_DIR}/include/${name}")
    get_filename_component(parent "${root}/${ARG_DIR}" DIRECTORY)
    # A build folder made by an earlier layout may hold a link where this root now needs a real folder.
    string(REGEX MATCH "^[^/]+" top "${ARG_DIR}")
    if(NOT top STREQUAL ARG_DIR AND IS_SYMLINK "${root}/${top}")
        file(REMOVE "${root}/${top}")
    endif()
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${ARG_DIR}" "${root}/${ARG_DIR}" SYMBOLIC)
    target_include_directories(${name} PUBLIC "${root}")
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
endfunction()
