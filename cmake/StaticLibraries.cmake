# Debian's static archives of the small libraries every program links, so a run does not spend its start in
# the dynamic loader opening and relocating them. A machine without an archive keeps the shared library.
find_library(ZORVEX_SQLITE_ARCHIVE NAMES libsqlite3.a)
if(ZORVEX_SQLITE_ARCHIVE)
    set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${ZORVEX_SQLITE_ARCHIVE}"
                                                     INTERFACE_LINK_LIBRARIES "m;${CMAKE_DL_LIBS};Threads::Threads")
endif()
find_library(ZORVEX_STB_ARCHIVE NAMES libstb.a)
if(ZORVEX_STB_ARCHIVE)
    set_target_properties(PkgConfig::STB PROPERTIES INTERFACE_LINK_LIBRARIES "${ZORVEX_STB_ARCHIVE};m")
endif()

# The C++ runtime linked into a program: its thousands of symbols are then bound when the program is
# linked rather than at every start. Sanitizer builds keep the shared runtime their interceptors expect.
function(zorvex_static_runtime target)
    if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
        target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
    endif()
endfunction()
