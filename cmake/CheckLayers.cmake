# The include rules of the layers: the engine never includes a game header, engine/core includes
# nothing else of ours, and the advertisements include no match, screen or application header. Run at configure time (included with LAYERS_ROOT set) and as a test
# (cmake -DLAYERS_ROOT=<repository> -P CheckLayers.cmake); both fail naming each offending include.
if(NOT LAYERS_ROOT)
    message(FATAL_ERROR "CheckLayers: set LAYERS_ROOT to the repository folder")
endif()
file(GLOB_RECURSE layer_sources RELATIVE ${LAYERS_ROOT} ${LAYERS_ROOT}/engine/*.h ${LAYERS_ROOT}/engine/*.cpp
     ${LAYERS_ROOT}/ads/*.h ${LAYERS_ROOT}/ads/*.cpp)
set(layer_problems "")
foreach(source ${layer_sources})
    # Both spellings: the repository root is on every include path, so <match/Game.h> compiles too.
    file(STRINGS ${LAYERS_ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${lines})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" included "${line}")
        string(REGEX MATCH "#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]" directive "${line}")
        if(source MATCHES "^ads/")
            if(included MATCHES "^(match|screens|app)/")
                string(APPEND layer_problems "\n  ${source}: ${directive} (the advertisements sit below matches, screens and the application)")
            endif()
        elseif(included MATCHES "^(framework|match|screens|ads|app|tools|tests|bench)/")
            string(APPEND layer_problems "\n  ${source}: ${directive} (the engine never includes game code)")
        elseif(source MATCHES "^engine/core/" AND included MATCHES "^engine/" AND NOT included MATCHES "^engine/core/")
            string(APPEND layer_problems "\n  ${source}: ${directive} (engine/core depends on nothing else of ours)")
        endif()
    endforeach()
endforeach()
if(layer_problems)
    message(FATAL_ERROR "Includes that break the layers:${layer_problems}")
endif()
