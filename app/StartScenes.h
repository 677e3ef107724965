#pragma once

namespace floatfall {

/// Registers the scenes the game starts with, the home (0) and match (1) scene files of the
/// content folder, and returns the build index to start in: the home scene; the match scene while
/// the content has no home scene yet; or, when the content has neither (or `demo` is asked for),
/// the demo scene as scene 0.
int RegisterStartScenes(bool demo);

/// The build index of the match scene.
inline constexpr int MatchSceneIndex = 1;

} // namespace floatfall
