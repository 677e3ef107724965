/*
 * Draws a single status line on stderr and overwrites it in place; both drawing and wiping do
 * nothing unless the constructor found a terminal there.
 */
#include "app/RunProgress.h"

#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace floatfall {

namespace {
double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

RunProgress::RunProgress() : terminal_(::isatty(STDERR_FILENO) == 1) {}

void RunProgress::Show(int match, int matches, double gameSeconds) {
    if (!terminal_) return;
    const double now = WallSeconds();
    // A call 0.1 s after the last drawing is dropped, but the first one after Clear draws at once.
    if (shown_ && now - lastShown_ < 0.2) return;
    lastShown_ = now;
    shown_ = true;
    std::fprintf(stderr, "\r\033[Kplaying match %d of %d: %.1f s of game time", match, matches, gameSeconds);
    std::fflush(stderr);
}

void RunProgress::Clear() {
    if (!terminal_ || !shown_) return;
    shown_ = false;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
}

} // namespace floatfall
