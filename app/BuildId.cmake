# Writes the header that names this build (the commit, "-dirty" with uncommitted changes), touching
# it only when the name changes, so an unchanged tree rebuilds nothing.
execute_process(COMMAND git -C "${SOURCE}" describe --always --dirty --abbrev=12
                OUTPUT_VARIABLE id OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
if(failed OR id STREQUAL "")
    set(id "unknown")
endif()
set(text "#pragma once\n#define FLOATFALL_BUILD_ID \"${id}\"\n")
set(old "")
if(EXISTS "${OUT}")
    file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
    file(WRITE "${OUT}" "${text}")
endif()
