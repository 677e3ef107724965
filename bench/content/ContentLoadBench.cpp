// What loading content costs: the whole check of the shipped content (every resource and scene file,
// as `floatfall --check-content` does it), the first load of the game resources, one character
// template, and copying a loaded template.

#include "engine/content/ContentCheck.h"
#include "engine/content/JsonFile.h"
#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Destroy.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "match/resources/GameResource.h"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

// Log level, headless mode and content directory are process-wide, so each benchmark sets them
// itself and works alone or under a filter.
void Quiet() {
    engine::Log::SetConsoleLevel(spdlog::level::off);
    engine::Application::SetHeadless(true);
    engine::Application::SetContentDirectory(FLOATFALL_CONTENT_DIR);
}

void BM_CheckShippedContent(benchmark::State& state) {
    Quiet();
    int files = 0;
    for (auto _ : state) {
        const engine::ContentCheckReport report = engine::CheckContent(FLOATFALL_CONTENT_DIR);
        if (!report.ok())
            state.SkipWithError(("the shipped content has errors: " + report.errors.front()).c_str());
        files = report.files;
    }
    state.counters["files"] = files;
}
BENCHMARK(BM_CheckShippedContent)->Unit(benchmark::kMillisecond);

// The whole check of a content folder holding one prefab of N empty children (parsing, duplicate
// keys, building the tree): it grows with the file, not with its square.
void BM_CheckPrefabOfEmptyChildren(benchmark::State& state) {
    Quiet();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "floatfall-bench-children";
    std::filesystem::create_directories(dir / "resources/Prefabs/Children");
    std::string text = "{\"children\": [";
    for (int i = 0; i < state.range(0); ++i)
        text += i ? ",{}" : "{}";
    text += "]}";
    std::ofstream(dir / "resources/Prefabs/Children/Children.json") << text;
    for (auto _ : state) {
        const engine::ContentCheckReport report = engine::CheckContent(dir.string());
        // The folder holds nothing else, so what the game expects besides (its templates) is missing.
        for (const std::string& error : report.errors)
            if (error.find("Children.json") != std::string::npos) state.SkipWithError(error.c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CheckPrefabOfEmptyChildren)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

// One object with N copies of one key: the first twenty are named, the rest counted.
void BM_ParseDuplicateKeys(benchmark::State& state) {
    std::string text = "{";
    for (int i = 0; i < state.range(0); ++i)
        text += i ? ",\"k\": {}" : "\"k\": {}";
    text += "}";
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::JsonFile::Parse(text, "duplicates.json").problems.size());
}
BENCHMARK(BM_ParseDuplicateKeys)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_FirstLoadOfGameResource(benchmark::State& state) {
    Quiet();
    for (auto _ : state) {
        // Empties the cache before each load; without it only the first iteration would read the
        // resource. The unload runs inside the timed loop, so its cost is part of the result.
        engine::Resources::UnloadAll();
        benchmark::DoNotOptimize(engine::Resources::Load<floatfall::GameResource>("GameResource"));
    }
}
BENCHMARK(BM_FirstLoadOfGameResource)->Unit(benchmark::kMicrosecond);

void BM_FirstLoadOfCharacterTemplate(benchmark::State& state) {
    Quiet();
    for (auto _ : state) {
        engine::Resources::UnloadAll();
        benchmark::DoNotOptimize(
            engine::Resources::Load<engine::GameObject>("Prefabs/Characters/Titan/Titan"));
    }
}
BENCHMARK(BM_FirstLoadOfCharacterTemplate)->Unit(benchmark::kMicrosecond);

// The counterpart to BM_FirstLoadOfCharacterTemplate: the same path is loaded once before the loop
// and nothing unloads it, so the timed calls find it already loaded.
void BM_CachedLoad(benchmark::State& state) {
    Quiet();
    engine::Resources::UnloadAll();
    engine::Resources::Load<engine::GameObject>("Prefabs/Characters/Titan/Titan");
    for (auto _ : state)
        benchmark::DoNotOptimize(
            engine::Resources::Load<engine::GameObject>("Prefabs/Characters/Titan/Titan"));
}
BENCHMARK(BM_CachedLoad);

void BM_InstantiateCharacter(benchmark::State& state) {
    Quiet();
    engine::Resources::UnloadAll();
    // Loaded outside the loop, so only copying and destroying are timed.
    const engine::GameObject* titan =
        engine::Resources::Load<engine::GameObject>("Prefabs/Characters/Titan/Titan");
    for (auto _ : state) {
        engine::GameObject* copy = engine::Instantiate(*titan);
        // Destroys each copy within its own iteration, so copies don't pile up as the iteration
        // count grows. The time reported therefore covers the pair, not the copy alone.
        engine::DestroyImmediate(copy);
    }
}
BENCHMARK(BM_InstantiateCharacter)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
