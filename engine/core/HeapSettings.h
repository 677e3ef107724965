#pragma once

namespace engine {

/// Fixes the C library's thresholds for handing memory back to the system at their starting
/// values (128 KiB). Left alone, glibc raises them each time a large block is freed, up to 32 MiB
/// to trim: after the GL driver frees one texture's worth, the heap keeps megabytes it no longer
/// uses for the rest of the process. Called first thing in main; a no-op on other C libraries.
void KeepHeapLean();

} // namespace engine
