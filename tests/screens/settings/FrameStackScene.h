#pragma once

#include "framework/frames/StackUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace settingstest {

/// A canvas holding the frame stack, as the game's scenes have it; frames open from the shipped
/// templates.
inline tarvix::common::StackUI* MakeFrameStack() {
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* holder = engine::GameObject::Create("Stack", &canvas->transform());
    holder->AddComponent<engine::RectTransform>();
    return holder->AddComponent<tarvix::common::StackUI>();
}

} // namespace settingstest
