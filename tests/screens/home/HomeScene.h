#pragma once

#include "screens/home/HomeUI.h"
#include "screens/settings/PrivacyStatement.h"
#include "tests/ads/AdsTest.h"

#include "match/resources/GameResource.h"

#include "framework/events/EventDispatcher.h"
#include "framework/frames/StackUI.h"

#include "engine/content/SceneFile.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/RectTransform.h"

namespace hometest {

/// The shipped home scene, played headless at 60 frames per second, with rewarded videos always
/// filled and watched to the end. The match scene is a marker object, so starting a match is seen
/// without playing one.
class HomeScene : public adstest::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        tarvix::common::EventDispatcher::ClearAll();
        engine::RegisterSceneFile(0, "Home");
        engine::SceneManager::RegisterScene(
            1, "Match", [](engine::Scene& scene) { engine::GameObject::Create(MatchMarker, scene); });
        engine::ScriptedInput::Activate();
    }
    void TearDown() override {
        engine::ScriptedInput::Deactivate();
        tarvix::common::EventDispatcher::ClearAll();
        AdsTest::TearDown();
    }

    /// Loads the home scene as a returning player (the privacy statement accepted) unless told
    /// otherwise, and runs its first frame.
    floatfall::HomeUI& Load(bool privacyAccepted = true) {
        floatfall::PrivacyStatement::SetAccepted(privacyAccepted);
        engine::SceneManager::LoadSceneImmediate(0);
        Frames(1);
        home = engine::FindObjectOfType<floatfall::HomeUI>();
        EXPECT_NE(home, nullptr);
        return *home;
    }
    static bool MatchStarted() { return engine::FindGameObject(MatchMarker) != nullptr; }
    static tarvix::common::StackUI& Stack() { return *tarvix::common::StackUI::Instance(); }

    /// The centre of a screen element, in pixels from the bottom left.
    static engine::Vector2 CentreOf(const engine::GameObject& object) {
        return object.GetComponent<engine::RectTransform>()->worldRect().center();
    }
    /// The centre of the element at `path` under the home screen's object.
    engine::Vector2 CentreOf(std::string_view path) const {
        engine::Transform* found = home ? home->transform().Find(path) : nullptr;
        EXPECT_NE(found, nullptr) << path;
        return found ? CentreOf(found->gameObject()) : engine::Vector2(0.f);
    }
    /// A tap on the 3D view between the level strip and the name field, where no control is.
    static constexpr engine::Vector2 OpenView{270.f, 560.f};

    static constexpr const char* MatchMarker = "MatchSceneLoaded";
    floatfall::HomeUI* home = nullptr;
};

} // namespace hometest
