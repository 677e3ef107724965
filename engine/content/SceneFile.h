#pragma once

#include "engine/content/ContentReader.h"
#include "engine/content/LoadResult.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;
class Scene;

/// A scene file, <content>/scenes/<Name>.json: {"objects": [node, ...]} with nodes as in prefab files
/// (see TreeBuilder); "ref" paths start with a root object's name.
struct SceneFileObjects {
    std::vector<Ref<GameObject>> roots;            // Refs, since an Awake may destroy its own object
    std::vector<ContentReader::Deferred> deferred; // lazy references met in the file
};
using SceneFileResult = LoadResult<SceneFileObjects>;

/// Builds the objects of scene file `name` into `scene`. The whole tree is made asleep and every field
/// read before anything wakes; then, with `wake`, the roots wake together (Awake and OnEnable run once
/// the tree and its references are complete). On any error nothing is added to the scene.
SceneFileResult LoadSceneFile(Scene& scene, const std::string& name, bool wake = true);

/// Makes build index `buildIndex` the scene file `name` ("Home" for <content>/scenes/Home.json): when
/// SceneManager loads the index, the file is built into the new scene; its errors are logged and
/// leave the scene empty.
void RegisterSceneFile(int buildIndex, const std::string& name);

/// "<content>/scenes/<name>.json"
std::string SceneFilePath(const std::string& name);

} // namespace engine
