# floatfall_library(NAME DEPS...): a shared library from every .cpp of the calling folder. Shared, so
# that types which register themselves for content are never dropped by the linker.
function(floatfall_library name)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        # Headers only (or a folder still being written): an empty library keeps the target usable.
        file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/headers_only.cpp "")
        set(sources ${CMAKE_CURRENT_BINARY_DIR}/headers_only.cpp)
    endif()
    add_library(${name} SHARED ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
    floatfall_unity(${name})
endfunction()

# floatfall_tests(NAME LABEL DEPS...): one GoogleTest executable from every .cpp of the calling
# folder, registered with CTest under LABEL so a suite can be run alone (ctest -L LABEL).
function(floatfall_tests name label)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gmock GTest::gtest_main)
    floatfall_unity(${name})
    target_compile_definitions(${name} PRIVATE FLOATFALL_CONTENT_DIR="${FLOATFALL_CONTENT_DIR}"
        FLOATFALL_BINARY_DIR="${CMAKE_BINARY_DIR}")
    gtest_discover_tests(${name} PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60)
endfunction()

# floatfall_benchmark(NAME SOURCES... LIBS deps...): a Google Benchmark executable.
function(floatfall_benchmark name)
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
    # All benchmarks side by side, where ./dev bench looks for them. Only Release builds make them
    # by default: Debug timings mean nothing and the test build stays shorter. FLOATFALL_BENCHMARKS
    # makes them in any build, so the test build proves that they still compile and link.
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    if(NOT CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT FLOATFALL_BENCHMARKS)
        set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
    target_compile_definitions(${name} PRIVATE FLOATFALL_CONTENT_DIR="${FLOATFALL_CONTENT_DIR}")
endfunction()

# Adds the CMakeLists.txt of every direct sub-folder that has one.
# A new folder re-runs the configuration by itself (CONFIGURE_DEPENDS).
# floatfall_subdirectories(SEPARATE_BUILD_DIR names...): those folders build in <name>.build, for a
# folder whose executable must take the folder's own name in the parent's build directory.
function(floatfall_subdirectories)
    cmake_parse_arguments(S "" "" "SEPARATE_BUILD_DIR" ${ARGN})
    file(GLOB lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
    foreach(list ${lists})
        get_filename_component(child ${list} DIRECTORY)
        get_filename_component(name ${child} NAME)
        if(name IN_LIST S_SEPARATE_BUILD_DIR)
            add_subdirectory(${child} ${CMAKE_CURRENT_BINARY_DIR}/${name}.build)
        else()
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()
