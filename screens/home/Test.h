#pragma once

#include "engine/core/Component.h"

namespace floatfall {

/// Development shortcuts for the home screen: earn elite characters, jump levels. Its commands are
/// bound to buttons only in development content.
class Test : public engine::Behaviour {
public:
    /// Earns the first elite character still to be earned, if any.
    void OnClick();
    /// Earns every elite character.
    void UnlockAllElite();
    /// Stored level counter := 25.
    void SetLevel();
    /// One level on, then the home scene again.
    void Next();
};

} // namespace floatfall
