#pragma once

namespace floatfall {

/// Registers the scenes the game starts with: the home (0) and match (1) scene files of the
/// content folder, or, while the content has no home scene yet (or when `demo` is asked for),
/// the demo scene as scene 0.
void RegisterStartScenes(bool demo);

} // namespace floatfall
