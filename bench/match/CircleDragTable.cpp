// How the circle's camera rig and the player's start shape a sideways drag: for each candidate
// rig speed, start radius and camera placement, the shipped match scene is played headless with a
// finger held two seconds to the side, and the view's turn, the player's way round the ring, its
// drift from the ring and its place in the picture are printed, one row a candidate.
//   bench_circle_drag_table
#include "tests/match/support/CircleDrag.h"

#include "framework/events/EventDispatcher.h"

#include "engine/content/SceneFile.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"

#include <cstdio>
#include <memory>

namespace {

struct Camera {
    const char* name;
    engine::Vector3 position;
    float pitch;
};

circledrag::Drag Run(const circledrag::Layout& layout) {
    engine::Engine::Reset();
    engine::Clock::Set(std::make_shared<engine::FakeClock>());
    engine::Preferences::OpenInMemory();
    tarvix::common::EventDispatcher::ClearAll();
    engine::RegisterSceneFile(1, "Match");
    const circledrag::Drag drag = circledrag::MeasureSidewaysDrag(1, layout);
    tarvix::common::EventDispatcher::ClearAll();
    engine::Engine::Reset();
    engine::Preferences::Close();
    engine::Clock::Set(nullptr);
    return drag;
}

} // namespace

int main() {
    engine::Application::SetHeadless(true);
    engine::Application::SetContentDirectory(FLOATFALL_CONTENT_DIR);
    engine::Log::SetConsoleLevel(spdlog::level::warn);
    const Camera cameras[] = {{"19 back, 21 up, 48 deg", {0.f, 21.f, -19.f}, 48.f},
                              {"19 back, 21 up, 53 deg", {0.f, 21.f, -19.f}, 53.f},
                              {"24 back, 26.5 up, 48 deg", {0.f, 26.5f, -24.f}, 48.f}};
    std::printf("%-5s %-6s %-24s %5s | %6s %6s %6s %6s %4s %7s %7s\n", "speed", "start", "camera", "drag",
                "turn", "peak/s", "arc", "drift", "deck", "screenX", "screenY");
    for (float speed : {1.f, 2.f, 3.f, 4.f})
        // The centre disc as the arena once had it, then the ring beside the resting blade.
        for (float radius : {1.5f, 6.2f, 7.2f, 8.f})
            for (const Camera& camera : cameras)
                for (float finger : {-60.f, 60.f}) {
                    circledrag::Layout layout;
                    layout.speed = speed;
                    layout.start = radius < 3.f ? engine::Vector3(0.f, 0.f, -radius)
                                                : engine::Vector3(0.75f, 0.f, -radius);
                    layout.camera = camera.position;
                    layout.pitch = camera.pitch;
                    layout.fingerPixels = finger;
                    const circledrag::Drag d = Run(layout);
                    if (!d.error.empty()) {
                        std::fprintf(stderr, "%s\n", d.error.c_str());
                        return 1;
                    }
                    std::printf("%5.1f %6.2f %-24s %5s | %6.1f %6.1f %6.1f %6.2f %4s %7.2f %7.2f\n", speed,
                                d.startRadius, camera.name, finger < 0.f ? "left" : "right", d.viewTurn,
                                d.peakRate, d.arc, d.drift, d.onDeck ? "yes" : "no", d.screenX, d.screenY);
                }
    return 0;
}
