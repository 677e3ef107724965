#pragma once

namespace engine {

/// Fixes the C library's thresholds for handing memory back to the system at 1 MiB. Left alone,
/// glibc raises them each time a large block is freed, up to 32 MiB to trim: after the GL driver
/// frees one texture's worth, the heap keeps megabytes it no longer uses for the rest of the
/// process. Not lower: the driver allocates and frees blocks of a few hundred KiB every frame, and
/// mapping each of them afresh costs a page fault per page. Called first thing in main; a no-op on
/// other C libraries.
void KeepHeapLean();

} // namespace engine
