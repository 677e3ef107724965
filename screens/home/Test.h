#pragma once

#include "engine/core/Component.h"

namespace floatfall {

/// Development shortcuts for the home screen: earn elite characters, jump levels. Only development
/// builds (those without NDEBUG) offer them, each behind a function key, so no player can reach them
/// by a tap; content may also bind them to buttons of a development layout.
class Test : public engine::Behaviour {
public:
    /// Whether this build answers the shortcut keys.
    static bool KeysEnabled();

    void Update() override;

    /// F5: earns the first elite character still to be earned, if any.
    void OnClick();
    /// F6: earns every elite character.
    void UnlockAllElite();
    /// F7: stored level counter := 25.
    void SetLevel();
    /// F8: one level on, then the home scene again.
    void Next();
};

} // namespace floatfall
