/*
 * Development shortcuts that change progress directly. Update polls four function keys once a
 * frame, and the methods behind them are also registered as actions. Elite characters are reached
 * through GameResource and the level through the counter in Settings, and no state is kept here.
 */
#include "screens/home/Test.h"

#include "match/resources/GameResource.h"

#include "framework/settings/Settings.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/ActionRegistry.h"

namespace floatfall {

using tarvix::common::Settings;

ENGINE_REGISTER_TYPE(Test, "Test") {}
ENGINE_REGISTER_ACTION(Test, OnClick);
ENGINE_REGISTER_ACTION(Test, UnlockAllElite);
ENGINE_REGISTER_ACTION(Test, SetLevel);
ENGINE_REGISTER_ACTION(Test, Next);

namespace {
constexpr int HomeScene = 0;
constexpr int ShortcutLevel = 25;
} // namespace

bool Test::KeysEnabled() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

void Test::Update() {
    if (!KeysEnabled()) return;
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::F5)) OnClick();
    if (Input::GetKeyDown(KeyCode::F6)) UnlockAllElite();
    if (Input::GetKeyDown(KeyCode::F7)) SetLevel();
    if (Input::GetKeyDown(KeyCode::F8)) Next();
}

void Test::OnClick() {
    GameResource* resources = GameResource::Instance();
    if (CharacterData* elite = resources ? resources->GetCharacterEliteUnlock() : nullptr)
        elite->UnlockElite();
}

void Test::UnlockAllElite() {
    GameResource* resources = GameResource::Instance();
    if (!resources) return;
    // Ends only when GetCharacterEliteUnlock returns null, so UnlockElite must take the character
    // out of that query's results or the loop never finishes.
    while (CharacterData* elite = resources->GetCharacterEliteUnlock())
        elite->UnlockElite();
}

void Test::SetLevel() {
    // LevelLabel adds one to this counter, so a stored 25 is displayed as level 26. No scene is
    // loaded here, unlike in Next.
    Settings::SetCurrentLevel(ShortcutLevel);
}

void Test::Next() {
    Settings::SetCurrentLevel(Settings::CurrentLevel() + 1);
    engine::SceneManager::LoadScene(HomeScene);
}

} // namespace floatfall
