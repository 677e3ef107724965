/*
 * Returns the version text that the FLOATFALL_VERSION macro holds at build time.
 */
#include "app/Version.h"

#include "FloatfallVersion.h"

namespace floatfall {

const char* Version() {
    return FLOATFALL_VERSION;
}

} // namespace floatfall
