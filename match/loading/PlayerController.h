#pragma once

#include "framework/manager/Manager.h"

namespace floatfall {

/// A manager of the match scene that takes part in every phase and does nothing in any.
class PlayerController : public tarvix::common::Manager {
public:
    void Init() override {}
    void Lose() override {}
    void RePlay() override {}
    void StartGame() override {}
    void Win() override {}
};

} // namespace floatfall
