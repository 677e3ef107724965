# How long a fresh build takes: a new player's ./dev play on two cores should reach the window in a few
# minutes. Included before project(), so that the flags below are the cache's defaults.

# Line tables only in the play build: backtraces, perf and gdb keep functions, files and lines, at a
# fraction of full debug information's compile and link time. A value given on the command line wins.
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG" CACHE STRING "Flags of the RelWithDebInfo build")
set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG" CACHE STRING "Flags of the RelWithDebInfo build")

option(FLOATFALL_FAST_LINKER "Link with mold or lld when Debian's package is installed" ON)
# The libraries and the game compile as unity builds: each batch of sources is one file, so the
# standard library, glm, spdlog and the JSON library are parsed once a batch instead of once a file.
# Off for quick incremental rebuilds while working on one file: -DFLOATFALL_UNITY_BUILD=OFF.
option(FLOATFALL_UNITY_BUILD "Compile the game's libraries in batches of sources" ON)
set(FLOATFALL_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch")

# Called after project(): the linker.
macro(floatfall_build_speed)
    if(FLOATFALL_FAST_LINKER)
        find_program(FLOATFALL_MOLD mold)
        find_program(FLOATFALL_LLD ld.lld)
        if(FLOATFALL_MOLD)
            add_link_options(-fuse-ld=mold)
        elseif(FLOATFALL_LLD)
            add_link_options(-fuse-ld=lld)
        endif()
    endif()
endmacro()

function(floatfall_unity target)
    if(FLOATFALL_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${FLOATFALL_UNITY_BATCH_SIZE})
        # GCC takes the sources a batch includes for headers, and warns of every class there with a
        # member of a file-local type, which in a source file is exactly what file-local types are for.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
        endif()
    endif()
endfunction()
