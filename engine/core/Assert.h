#pragma once

#include <cstdio>
#include <cstdlib>

// Engine invariants only; bad content or misuse from game code is logged, never asserted.
#define ENGINE_ASSERT(cond, why)                                                                             \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            std::fprintf(stderr, "%s:%d: engine invariant broken: %s (%s)\n", __FILE__, __LINE__, why,       \
                         #cond);                                                                             \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)
