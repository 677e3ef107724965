#pragma once

#include "tools/sounds/Signal.h"

#include <vector>

namespace sounds {

/// One clip of the game: its file name under content/sounds/ (without ".wav") and how it is made.
struct Recipe {
    const char* name;
    const char* what;
    Signal (*make)();
};

/// Every clip the synthesiser writes.
std::vector<Recipe> AllRecipes();

// Interface sounds.
Signal ButtonClick();
Signal CountdownTick();
Signal JoinBlip();
Signal MatchStart();
Signal CoinSparkle();
Signal UnlockChime();
// Bodies and impacts.
Signal LandingThud();
Signal BumpThud();
Signal TrainSmash();
Signal ShieldBreak();
Signal WaterSplash();
// Movement and blades; `variant` 0..2.
Signal JumpWhoosh(int variant);
Signal BladeSlice(int variant);
// Jingles and music.
Signal WinJingle();
Signal LoseJingle();
Signal BackgroundLoop();

} // namespace sounds
