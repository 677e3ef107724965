// Feeds arbitrary bytes to the content loader as a prefab or data-asset file and as a scene file.
// Whatever the bytes, loading must end in a template, a data asset or a list of errors: never a
// crash, a hang, a leak or undefined behaviour, and never a half-built tree left behind.

#include "engine/content/AssetRef.h"
#include "engine/content/DataAsset.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

enum class Kind { Small, Large };

struct Record : engine::Object {
    std::string label;
    int weight = 0;
    std::vector<engine::Color> colours;
};

struct BigRecord : Record {
    std::unique_ptr<Record> inner;
};

// One field of every kind the registry knows.
class Everything : public engine::Behaviour {
public:
    bool flag = false;
    int count = 0;
    std::uint8_t small = 0;
    float speed = 0.f;
    std::string text;
    engine::Vector2 v2{0.f};
    engine::Vector3 v3{0.f};
    engine::Color colour{0.f};
    Kind kind = Kind::Small;
    std::vector<int> numbers;
    std::vector<std::vector<std::string>> table;
    engine::Ref<engine::GameObject> object;
    engine::Ref<Everything> other;
    engine::AssetRef<engine::GameObject> lazy;
    std::unique_ptr<Record> record;
    std::vector<std::unique_ptr<Record>> records;
};

class Table : public engine::DataAsset {
public:
    std::vector<std::unique_ptr<Record>> records;
    engine::Ref<Table> other;
    engine::Ref<engine::GameObject> prefab;
    engine::AssetRef<Table> lazy;
};

std::filesystem::path work;

void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
    WriteFile(file, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

} // namespace

ENGINE_ENUM_NAMES(Kind, {Kind::Small, "Small"}, {Kind::Large, "Large"});

ENGINE_REGISTER_TYPE(Record, "Record") {
    type.Field("label", &Record::label).Field("weight", &Record::weight).Field("colours", &Record::colours);
}
ENGINE_REGISTER_TYPE(BigRecord, "BigRecord") {
    type.Base<Record>().Field("inner", &BigRecord::inner);
}
ENGINE_REGISTER_TYPE(Everything, "Everything") {
    type.Field("flag", &Everything::flag)
        .Field("count", &Everything::count)
        .Field("small", &Everything::small)
        .Field("speed", &Everything::speed)
        .Field("text", &Everything::text)
        .Field("v2", &Everything::v2)
        .Field("v3", &Everything::v3)
        .Field("colour", &Everything::colour)
        .Field("kind", &Everything::kind)
        .Field("numbers", &Everything::numbers)
        .Field("table", &Everything::table)
        .Field("object", &Everything::object)
        .Field("other", &Everything::other)
        .Field("lazy", &Everything::lazy)
        .Field("record", &Everything::record)
        .Field("records", &Everything::records);
}
ENGINE_REGISTER_TYPE(Table, "Table") {
    type.Base<engine::DataAsset>()
        .Field("records", &Table::records)
        .Field("other", &Table::other)
        .Field("prefab", &Table::prefab)
        .Field("lazy", &Table::lazy);
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    work = std::filesystem::path(FLOATFALL_FUZZ_WORK) / ("content-" + std::to_string(getpid()));
    std::filesystem::remove_all(work);
    // Fixed neighbours for references to name.
    WriteText(work / "resources/Prefabs/A/A.json",
              R"({"children": [{"name": "B", "components": [{"$type": "Everything"}]}]})");
    WriteText(work / "resources/Tables/T.json", R"({"$type": "Table", "records": [{"label": "x"}]})");
    engine::Application::SetContentDirectory(work.string());
    engine::Application::SetHeadless(true);
    engine::Log::SetConsoleLevel(spdlog::level::off);

    // When no corpus is named, start from the seeds (new finds go to the work folder, never the source).
    static std::vector<char*> args;
    static std::string found = (std::filesystem::path(FLOATFALL_FUZZ_WORK) / "corpus").string();
    static std::string seeds = FLOATFALL_FUZZ_CORPUS;
    bool corpusGiven = false;
    for (int i = 1; i < *argc; ++i)
        if ((*argv)[i][0] != '-') corpusGiven = true;
    if (!corpusGiven) {
        std::filesystem::create_directories(found);
        args.assign(*argv, *argv + *argc);
        args.push_back(found.data());
        args.push_back(seeds.data());
        args.push_back(nullptr);
        *argc = static_cast<int>(args.size()) - 1;
        *argv = args.data();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // As a resource: a prefab or a data asset.
    WriteFile(work / "resources/Fuzz.json", data, size);
    engine::LoadResult result = engine::Resources::TryLoad("Fuzz");
    if (result.ok() == !result.problems.empty()) std::abort(); // a result is one or the other
    if (auto* root = dynamic_cast<engine::GameObject*>(result.value)) {
        engine::Instantiate(*root);
    }

    // As a scene file, woken.
    WriteFile(work / "scenes/Fuzz.json", data, size);
    {
        engine::Scene scene(-1, "Fuzz");
        engine::SceneFileResult built = engine::LoadSceneFile(scene, "Fuzz");
        if (!built.ok() && scene.rootCount() != 0) std::abort(); // a failed load leaves nothing behind
    }
    engine::Engine::Reset();
    return 0;
}
