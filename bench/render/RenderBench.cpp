// Frame cost of the renderer: the CPU work of sorting and batching, and whole frames drawn through
// a real GL context (the offscreen video driver when there is no display, as for screenshots).
#include "app/DemoScene.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using engine::GameObject;
using engine::Vector3;

/// A camera looking at a 40 × 25 wall of boxes, each with its own colour. With `distinctMeshes` every
/// box has a mesh of its own, which defeats instancing (one draw call per box and sub-mesh).
void BuildBoxWall(engine::Scene& scene, bool distinctMeshes) {
    GameObject* camera = GameObject::Create("Camera", scene);
    camera->SetTag("MainCamera");
    camera->transform().SetPosition({0, 0, -22});
    camera->AddComponent<engine::Camera>();
    GameObject* sun = GameObject::Create("Sun", scene);
    sun->transform().SetEulerAngles({40, 20, 0});
    sun->AddComponent<engine::Light>();
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogStartDistance = 10.f;
    engine::RenderSettings::fogEndDistance = 60.f;
    auto grey = std::make_shared<engine::Material>("Grey", engine::Color(0.6f));
    for (int i = 0; i < 1000; ++i) {
        GameObject* box = GameObject::Create("Box", scene);
        box->transform().SetPosition({(i % 40) * 0.5f - 10.f, (i / 40) * 0.9f - 11.f, 5.f + (i % 7)});
        box->transform().SetEulerAngles({float(i * 7 % 90), float(i * 13 % 360), 0});
        engine::PrimitiveDesc shape;
        shape.size = Vector3(0.4f, 0.4f, distinctMeshes ? 0.4f + i * 1e-4f : 0.4f);
        box->AddComponent<engine::MeshFilter>()->mesh = engine::MeshLibrary::Get(shape);
        auto* renderer = box->AddComponent<engine::MeshRenderer>();
        renderer->materials = {grey};
        renderer->SetMaterialColor(0, engine::Color((i % 10) / 10.f, (i % 7) / 7.f, 0.8f, 1));
    }
}

/// The window of every GL benchmark, opened once.
engine::Window* BenchWindow() {
    static engine::Window* window = [] {
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::Application::SetHeadless(false);
        engine::WindowDesc desc;
        desc.vsync = false;
        return engine::Window::Create(desc);
    }();
    return window;
}

void RunFrames(benchmark::State& state, engine::SceneBuilder builder) {
    if (!BenchWindow()) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    engine::Application::SetTargetFrameRate(-1);
    engine::SceneManager::RegisterScene(0, "Bench", std::move(builder));
    engine::SceneManager::LoadSceneImmediate(0);
    engine::Engine::Tick(1.f / 60.f); // uploads meshes and compiles shaders outside the timing
    glFinish();
    for (auto _ : state) {
        engine::Engine::Tick(1.f / 60.f);
        // Waits for the GL work of the frame, so the time is the frame's and not only its submission.
        glFinish();
    }
    const engine::RenderStats& stats = engine::SceneRenderer::lastFrame();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    engine::Engine::Reset();
}

void FrameDemo(benchmark::State& state) {
    RunFrames(state, floatfall::BuildDemoScene);
}
BENCHMARK(FrameDemo)->Unit(benchmark::kMillisecond)->UseRealTime();

void FrameThousandSharedMeshes(benchmark::State& state) {
    RunFrames(state, [](engine::Scene& scene) { BuildBoxWall(scene, false); });
}
BENCHMARK(FrameThousandSharedMeshes)->Unit(benchmark::kMillisecond)->UseRealTime();

void FrameThousandDistinctMeshes(benchmark::State& state) {
    RunFrames(state, [](engine::Scene& scene) { BuildBoxWall(scene, true); });
}
BENCHMARK(FrameThousandDistinctMeshes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BuildQueueThousandMeshes(benchmark::State& state) {
    engine::SceneManager::RegisterScene(0, "Bench", [](engine::Scene& scene) { BuildBoxWall(scene, false); });
    engine::SceneManager::LoadSceneImmediate(0);
    engine::RenderQueue queue;
    const engine::Camera& camera = *engine::Camera::main();
    for (auto _ : state) {
        queue.Build(camera);
        benchmark::DoNotOptimize(queue.opaqueBatches().data());
    }
    state.counters["batches"] = static_cast<double>(queue.opaqueBatches().size());
    engine::Engine::Reset();
}
BENCHMARK(BuildQueueThousandMeshes)->Unit(benchmark::kMicrosecond);

} // namespace
