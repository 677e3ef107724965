#pragma once

namespace floatfall {

/// Registers the scenes the game is made of, the home (0) and match (1) scene files of the content
/// folder, and returns the build index to start in: the home screen, or the match scene when
/// `startInMatch` is asked for (screenshots and checks of a match) or there is no home scene. When the
/// content has no scene files (or `demo` is asked for), the demo scene is registered as scene 0 and started.
int RegisterStartScenes(bool demo, bool startInMatch = false);

/// The build index of the match scene.
inline constexpr int MatchSceneIndex = 1;

/// Makes the content's match scene build index MatchSceneIndex. Every match starts with fresh
/// physics and navigation worlds, so that it plays the same whatever the process played before it
/// (a replay plays it in a process that played nothing else).
void RegisterMatchScene();

} // namespace floatfall
