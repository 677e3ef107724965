#pragma once

namespace floatfall {

/// Registers the scenes the game starts with and returns the build index to load first: the home
/// (0) and match (1) scene files of the content folder, starting at home; while the content has a
/// match scene but no home scene yet, the match scene alone, started directly; without either (or
/// when `demo` is asked for), the demo scene as scene 0.
int RegisterStartScenes(bool demo);

} // namespace floatfall
