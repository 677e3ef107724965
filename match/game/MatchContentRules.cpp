// What the match assumes of the shipped content, checked by `floatfall --check-content`: every arena
// has its spawn points and the player's point, and the level loader's bot and the match
// controller's player carry the components the match calls.
#include "match/characters/Character.h"
#include "match/characters/CharacterAnimation.h"
#include "match/characters/Enemy.h"
#include "match/game/Game.h"
#include "match/hits/PlayerTakeHit.h"
#include "match/hits/TakeHit.h"
#include "match/jumping/CharacterJump.h"
#include "match/loading/CountDownStart.h"
#include "match/loading/GameLoader.h"
#include "match/loading/UserPoints.h"
#include "match/resources/GameResource.h"

#include "engine/content/ContentCheck.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <filesystem>
#include <string>
#include <vector>

namespace floatfall {

namespace {

/// The first five levels always spawn this many bots.
constexpr int FewestSpawnPoints = 3;

/// "Root/Child/Object": the object's place in its file, from the file's root object `root`.
std::string PathOf(const engine::GameObject& object, const engine::GameObject& root) {
    // Builds the path from the object upwards, putting each parent's name in front until the root
    // has been added. For the root itself the loop does not run, and the path is just its name.
    std::string path = object.name();
    for (const engine::Transform* t = object.transform().parent(); t && &object != &root; t = t->parent()) {
        path = t->gameObject().name() + "/" + path;
        if (&t->gameObject() == &root) break;
    }
    return path;
}

// Checks one arena model and adds a line to the errors for each problem. Without UserPoints there
// is nothing further to inspect, so it stops there; empty slots and a missing player point are all
// reported in one pass.
void CheckArena(const MapData& map, const std::string& where, std::vector<std::string>& errors) {
    if (map.model.empty() || !engine::Resources::Exists(map.model.path())) return; // a note already
    const engine::GameObject* arena = map.model.Get();
    if (!arena) return; // its own errors are listed already
    const std::string file = engine::Resources::FilePath(map.model.path());
    const UserPoints* points = arena->GetComponentInChildren<UserPoints>(true);
    if (!points) {
        errors.push_back(file + ": the arena (" + where +
                         ") has no UserPoints: the match has no spawn points and "
                         "no place for the player");
        return;
    }
    const std::string at = file + ": " + PathOf(points->gameObject(), *arena) + ": UserPoints";
    // Counts filled slots, not the list's length. Four slots with the third one empty report
    // "/points/2 is empty" but still give 3 usable points, which meets the minimum; with two of
    // them empty, the shortage is reported as well.
    int usable = 0;
    for (std::size_t i = 0; i < points->points.size(); ++i) {
        if (points->points[i])
            ++usable;
        else
            errors.push_back(at + "/points/" + std::to_string(i) + " is empty");
    }
    if (usable < FewestSpawnPoints)
        errors.push_back(at + "/points: " + std::to_string(usable) + " spawn points, fewer than the " +
                         std::to_string(FewestSpawnPoints) + " bots of the first five levels");
    if (!points->playerPoint) errors.push_back(at + "/playerPoint is not set");
}

/// The components every character carries; `bot` picks the bot's kinds over the player's.
void CheckCharacter(const engine::GameObject& c, bool bot, const std::string& at,
                    std::vector<std::string>& errors) {
    // Gathers everything that is missing before reporting, so one run lists all the gaps of a
    // character.
    std::vector<std::string> missing;
    const Character* character = c.GetComponent<Character>();
    // An Enemy is also a Character, so finding a Character does not settle the kind. The cast
    // tells them apart: a bot must be an Enemy, and a player must not be one, so an Enemy in the
    // player's place is reported as a missing Character.
    if (!character || (dynamic_cast<const Enemy*>(character) != nullptr) != bot)
        missing.push_back(bot ? "Enemy" : "Character");
    const TakeHit* hit = c.GetComponent<TakeHit>();
    // Here the derived type belongs to the player, so the comparison is turned round: a bot must
    // carry a TakeHit that is not a PlayerTakeHit, and the player must carry a PlayerTakeHit.
    if (!hit || (dynamic_cast<const PlayerTakeHit*>(hit) == nullptr) != bot)
        missing.push_back(bot ? "TakeHit" : "PlayerTakeHit");
    if (!c.GetComponent<CharacterAnimation>()) missing.push_back("CharacterAnimation");
    if (!c.GetComponent<CharacterJump>()) missing.push_back("CharacterJump");
    if (!c.GetComponent<engine::NavMeshAgent>()) missing.push_back("NavMeshAgent");
    if (!c.GetComponent<engine::Rigidbody>()) missing.push_back("Rigidbody");
    if (!c.GetComponent<engine::Collider>()) missing.push_back("a collider");
    for (const std::string& m : missing)
        errors.push_back(at + ": the character has no " + m);
    // Bots need this tag just as the player does.
    if (!c.CompareTag("Player"))
        errors.push_back(at + ": a character is tagged \"Player\", not \"" + c.tag() + "\"");
    if (character && !character->name) errors.push_back(at + ": Character.name (the name tag) is not set");
}

// Builds the scene in a local object, then checks the level loaders and match controllers found
// under its roots. The pointers used here belong to that scene and must not outlive this function.
void CheckScene(const std::string& name, std::vector<std::string>& errors) {
    engine::Scene scene(-1, name);
    engine::SceneFileResult built = engine::LoadSceneFile(scene, name, false);
    if (!built.ok()) return; // its own errors are listed already
    const std::string file = engine::Application::contentDirectory() + "/scenes/" + name + ".json";
    for (const auto& root : built.value.roots) {
        if (!root) continue;
        for (const GameLoader* loader : root->GetComponentsInChildren<GameLoader>(true)) {
            const std::string at =
                file + ": " + PathOf(loader->gameObject(), *root) + ": GameLoader.characterPrefab";
            // An unset template is reported and skipped, since the checks below read the object
            // itself.
            const engine::GameObject* prefab = loader->characterPrefab.Get();
            if (!prefab) {
                errors.push_back(at + " names no bot template");
                continue;
            }
            const std::string bot =
                at + " (" + engine::Resources::FilePath(loader->characterPrefab.path()) + ")";
            CheckCharacter(*prefab, true, bot, errors);
            if (prefab->activeSelf())
                errors.push_back(bot + ": the bot template must be stored inactive, or bots join before the "
                                       "waiting room shows them");
        }
        // The three references are tested independently, so a missing loader does not hide a
        // missing player. The player is checked as a non-bot, and its path is built from its own
        // root, which need not be the root being searched.
        for (const Game* game : root->GetComponentsInChildren<Game>(true)) {
            const std::string at = file + ": " + PathOf(game->gameObject(), *root) + ": Game";
            if (!game->gameLoader) errors.push_back(at + ".gameLoader is not set");
            if (!game->countDownStart) errors.push_back(at + ".countDownStart is not set");
            if (!game->player)
                errors.push_back(at + ".player is not set");
            else
                CheckCharacter(*game->player, false,
                               at + ".player (" +
                                   PathOf(*game->player, game->player->transform().root().gameObject()) + ")",
                               errors);
        }
    }
    // The scene destroys what was built as it goes, all at once.
}

// Runs the two halves of the check, first the arenas listed in GameResource and then the scene
// files. If GameResource is absent, the arenas are skipped and the scenes are still checked.
void CheckMatchContent(engine::ContentCheckReport& report) {
    if (engine::Resources::Exists("GameResource"))
        if (const GameResource* resources = engine::Resources::Load<GameResource>("GameResource"))
            for (std::size_t i = 0; i < resources->mapDatas.size(); ++i)
                if (resources->mapDatas[i])
                    CheckArena(*resources->mapDatas[i],
                               engine::Resources::FilePath("GameResource") + " /mapDatas/" +
                                   std::to_string(i) + "/model",
                               report.errors);
    std::error_code ec;
    const std::filesystem::path scenes =
        std::filesystem::path(engine::Application::contentDirectory()) / "scenes";
    // With an error code passed in, a missing folder gives false instead of an exception, and
    // there are then no scenes to check.
    if (!std::filesystem::is_directory(scenes, ec)) return;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scenes, ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    // Directory iteration has no guaranteed order; sorting keeps the report in the same order from
    // run to run.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        CheckScene(name, report.errors);
}

// Initialising this constant is what registers the rule, before any code asks for it by name.
// Nothing reads the value, hence the attribute.
[[maybe_unused]] const bool registered = engine::AddContentRule(&CheckMatchContent);

} // namespace

} // namespace floatfall
