#pragma once

namespace floatfall {

/// Build index of the home scene; every way out of a match loads it.
inline constexpr int HomeSceneIndex = 0;

/// Loads the home scene at the end of the frame; every frame of the match scene goes with it.
void LoadHomeScene();

} // namespace floatfall
