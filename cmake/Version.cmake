# The game's version: the project's release plus the commit, "0.1.0+git512.19f30ae1c" (".dirty" when
# tracked files differ from it). The commit count keeps packages of later commits ordered after
# earlier ones. Worked out at every build, not at configure time, so a new commit never leaves a
# stale version in the binary; the header is rewritten only when the text changes.
set(FLOATFALL_VERSION_DIR ${CMAKE_BINARY_DIR}/version)
add_custom_target(floatfall_version
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUT_DIR=${FLOATFALL_VERSION_DIR}
        -DRELEASE=${PROJECT_VERSION} -P ${CMAKE_CURRENT_LIST_DIR}/WriteVersion.cmake
    BYPRODUCTS ${FLOATFALL_VERSION_DIR}/FloatfallVersion.h ${FLOATFALL_VERSION_DIR}/version.txt
    COMMENT "Version from the commit" VERBATIM)

# floatfall_use_version(TARGET): TARGET's sources may include "FloatfallVersion.h".
function(floatfall_use_version target)
    add_dependencies(${target} floatfall_version)
    target_include_directories(${target} PRIVATE ${FLOATFALL_VERSION_DIR})
endfunction()
