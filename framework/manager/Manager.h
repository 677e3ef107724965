#pragma once

#include "framework/manager/IManager.h"

#include "engine/core/Component.h"

#include <functional>

namespace tarvix::common {

/// Base of every manager: a behaviour whose phase operations do nothing until overridden.
class Manager : public engine::Behaviour, public IManager {
public:
    void Init() override {}
    void Lose() override {}
    void RePlay() override {}
    void StartGame() override {}
    void Win() override {}
    void Next() override {}
};

/// An operation applied to one manager during a fan-out.
using ActionManager = std::function<void(IManager&)>;

} // namespace tarvix::common
