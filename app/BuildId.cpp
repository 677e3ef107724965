/*
 * Hands out the build id macro as a C string.
 */
#include "app/BuildId.h"

#include "floatfall_build_id.h"

namespace floatfall {

const char* BuildId() {
    return FLOATFALL_BUILD_ID;
}

} // namespace floatfall
