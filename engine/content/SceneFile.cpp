/*
 * Turns a scene file into objects in two passes: TreeBuilder first makes every root with its
 * subtree, then reads the component fields, and waking comes last. Problems are gathered in one
 * ContentReader instead of stopping at the first, and if there are any, the roots made so far are
 * destroyed.
 */
#include "engine/content/SceneFile.h"

#include "engine/content/ContentPath.h"
#include "engine/content/ContentReader.h"
#include "engine/content/JsonFile.h"
#include "engine/content/TreeBuilder.h"
#include "engine/core/Application.h"
#include "engine/core/Destroy.h"
#include "engine/core/FieldJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace engine {

std::string SceneFilePath(const std::string& name) {
    return Application::contentDirectory() + "/scenes/" + name + ".json";
}

SceneFileResult LoadSceneFile(Scene& scene, const std::string& name, bool wake) {
    SceneFileResult result;
    if (!IsSafeContentPath(name)) {
        result.problems.push_back(
            {{}, {}, "scene name \"" + name + "\" is not a path inside the content folder"});
        return result;
    }
    const std::string file = SceneFilePath(name);
    const LoadResult<nlohmann::json> json = JsonFile::Read(file, file);
    if (!json.ok()) {
        result.problems = json.problems;
        result.missing = json.missing;
        return result;
    }

    ContentReader reader(file, Application::contentDirectory());
    // Stays null for {}, which therefore loads as an empty scene without a problem.
    const nlohmann::json* objects = nullptr;
    if (!json.value.is_object()) {
        reader.Error("expected {\"objects\": [...]}, found " + detail::Describe(json.value));
    } else {
        for (const auto& [key, item] : json.value.items()) {
            if (key == "objects" && item.is_array()) {
                objects = &item;
            } else {
                reader.Push(key);
                reader.Error(key == "objects" ? "expected a list of objects, found " + detail::Describe(item)
                                              : "a scene file has no key \"" + key + "\" (keys: objects)");
                reader.Pop();
            }
        }
    }

    std::vector<GameObject*> roots;
    if (objects) {
        TreeBuilder builder(reader);
        reader.Push("objects");
        for (std::size_t i = 0; i < objects->size(); ++i) {
            // A problem in the third root is thus reported under /objects/2. A root that fails is
            // skipped and the rest are still built, to collect their problems too.
            reader.Push(std::to_string(i));
            if (GameObject* root = builder.Create((*objects)[i], nullptr, &scene, "GameObject"))
                roots.push_back(root);
            reader.Pop();
        }
        reader.Pop();
        // The reader gets the full set of roots before any field is read, so a reference can lead
        // to an object later in the file.
        reader.SetTree(roots, false);
        builder.ReadFields();
    }

    if (!reader.problems().empty()) {
        for (GameObject* root : roots)
            DestroyImmediate(root);
        result.problems = reader.problems();
        return result;
    }
    // Copied into Refs before waking, because the raw pointers in `roots` may dangle once an Awake
    // has run.
    result.value.roots.assign(roots.begin(), roots.end());
    result.value.deferred = reader.deferred();
    if (wake) Lifecycle::ActivateAll(roots);
    return result;
}

void RegisterSceneFile(int buildIndex, const std::string& name) {
    // The name is captured by value, since the callback runs after this call has returned.
    SceneManager::RegisterScene(buildIndex, name, [name](Scene& scene) {
        for (const LoadProblem& p : LoadSceneFile(scene, name).problems)
            Log::Error(std::string_view(p.Text()));
    });
}

} // namespace engine
