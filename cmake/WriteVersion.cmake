# cmake -DSOURCE_DIR=… -DOUT_DIR=… -DRELEASE=… -P WriteVersion.cmake: writes FloatfallVersion.h and
# version.txt (read by CPack) in OUT_DIR. Outside a git checkout the version is the release alone.
set(version ${RELEASE})
find_package(Git QUIET)
if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD WORKING_DIRECTORY ${SOURCE_DIR}
        OUTPUT_VARIABLE count RESULT_VARIABLE count_failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=9 HEAD WORKING_DIRECTORY ${SOURCE_DIR}
        OUTPUT_VARIABLE commit RESULT_VARIABLE commit_failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT count_failed AND NOT commit_failed)
        set(version "${RELEASE}+git${count}.${commit}")
        execute_process(COMMAND ${GIT_EXECUTABLE} status --porcelain --untracked-files=no
            WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE changes ERROR_QUIET)
        if(changes)
            string(APPEND version ".dirty")
        endif()
    endif()
endif()

set(header "#pragma once\n#define FLOATFALL_VERSION \"${version}\"\n")
if(EXISTS ${OUT_DIR}/FloatfallVersion.h)
    file(READ ${OUT_DIR}/FloatfallVersion.h old)
endif()
if(NOT old STREQUAL header OR NOT EXISTS ${OUT_DIR}/version.txt)
    file(WRITE ${OUT_DIR}/FloatfallVersion.h "${header}")
    file(WRITE ${OUT_DIR}/version.txt "${version}\n")
endif()
