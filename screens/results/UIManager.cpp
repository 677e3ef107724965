/*
 * Turns the end of a match into the right screen. Win and Lose start the same ShowResult coroutine
 * with a different screen type; after the delay it opens that screen on the frame stack and, on
 * certain levels, the rating popup.
 */
#include "screens/results/UIManager.h"

#include "screens/popups/RateMePopup.h"
#include "screens/results/ResultScreen.h"

#include "framework/frames/StackUI.h"
#include "framework/manager/GameManager.h"
#include "framework/settings/Settings.h"

#include "engine/core/Reflection.h"

namespace floatfall {

using tarvix::common::Settings;
using tarvix::common::StackUI;

ENGINE_REGISTER_TYPE(UIManager, "UIManager") {
    type.Field("joystick", &UIManager::joystick);
}

namespace {
constexpr int FirstRateLevel = 10;
constexpr int SecondRateLevel = 20;
} // namespace

UIManager* UIManager::Instance() {
    return tarvix::common::ManagerInstance<UIManager>::Instance();
}

void UIManager::StartGame() {
    if (engine::GameObject* control = joystick.get()) control->SetActive(true);
}

void UIManager::Win() {
    StartCoroutine(ShowResult<WinUI>());
}

void UIManager::Lose() {
    StartCoroutine(ShowResult<LoseUI>());
}

// The template can be defined in this source file because its users, Win and Lose, are here too.
template <class Screen> engine::Routine UIManager::ShowResult() {
    co_await engine::Wait(ResultDelaySeconds);
    if (StackUI* stack = StackUI::Instance()) stack->Show<Screen>();
    // The level must match exactly: with a rate count of 0, level 10 asks and level 11 does not.
    // The result screen is opened first so that the rating popup lies above it.
    if (Settings::CurrentLevel() == LevelRate() && !Settings::Rated()) ShowRatePopup();
}

int UIManager::LevelRate() {
    return Settings::RateCount() == 0 ? FirstRateLevel : SecondRateLevel;
}

void UIManager::ShowRatePopup() {
    if (StackUI* stack = StackUI::Instance()) stack->Show<RateMePopup>();
}

} // namespace floatfall
