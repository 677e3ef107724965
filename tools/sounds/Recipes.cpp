/*
 * Gathers the sounds into one table that pairs a short name and a description with the function
 * that renders the clip.
 */
#include "tools/sounds/Recipes.h"

namespace sounds {

// Entries refer to functions without calling them here, so listing the recipes renders no audio.
// The jump and slice functions take a variant, so small lambdas fix it and give them the same
// no-argument form as the rest: jump1 to jump3 pass 0 to 2, one less than the number in the name.
std::vector<Recipe> AllRecipes() {
    // Clips the sound data asset names are called after its fields; the others serve screens and
    // effects that play them directly.
    return {
        {"buttonClick", "button click", ButtonClick},
        {"tick", "countdown tick", CountdownTick},
        {"login", "a player joins the waiting room", JoinBlip},
        {"start", "the match starts", MatchStart},
        {"jump1", "jump whoosh", [] { return JumpWhoosh(0); }},
        {"jump2", "jump whoosh, second take", [] { return JumpWhoosh(1); }},
        {"jump3", "jump whoosh, third take", [] { return JumpWhoosh(2); }},
        {"ground", "landing thud", LandingThud},
        {"collision", "bump thud", BumpThud},
        {"slice1", "blade slice", [] { return BladeSlice(0); }},
        {"slice2", "blade slice, second take", [] { return BladeSlice(1); }},
        {"slice3", "blade slice, third take", [] { return BladeSlice(2); }},
        {"water", "splash into the water", WaterSplash},
        {"smash", "a train smashes a character", TrainSmash},
        {"shieldBreak", "a shield breaks", ShieldBreak},
        {"coin", "coins collected", CoinSparkle},
        {"unlock", "purchase or unlock chime", UnlockChime},
        {"win", "win jingle", WinJingle},
        {"die", "lose jingle", LoseJingle},
        {"backgroundMusic", "looping background tune", BackgroundLoop},
    };
}

} // namespace sounds
