#pragma once

namespace engine {

/// How many threads Mesa's software rasteriser (llvmpipe) draws with, chosen before the GL driver
/// loads. The driver's own default is one thread per core the process may run on; the picture is
/// split into tiles that each thread takes in turn, and a frame waits for the thread with the
/// slowest tiles. More threads than cores let the kernel even that out, and on a machine whose
/// cores other busy programs share, the game's threads get their turns as often as those programs'
/// do. Other GL drivers do not read the setting.
namespace RasteriserThreads {

/// Threads per usable core.
constexpr int PerCore = 4;
/// The most the driver starts (its own limit).
constexpr int Most = 16;

/// The count for a process that may run on `cores` cores.
int ForCores(int cores);
/// Sets the driver's thread count for the cores this process may run on, unless the environment
/// already names one (a player's or a tester's choice is kept): the count set, or 0 when left as it
/// was.
int Choose();

} // namespace RasteriserThreads

} // namespace engine
