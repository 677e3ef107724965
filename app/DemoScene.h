#pragma once

namespace engine {
class Scene;
}

namespace floatfall {

/// The render demo (`floatfall --demo`): a circular platform over moving water under fog and a
/// gradient sky, a lit box in the middle of the view, two capsules with blob shadows, a spinning
/// blade, cut pieces with coloured faces and a particle burst. Ends with BuildDemoUi.
void BuildDemoScene(engine::Scene& scene);

/// The demo's user-interface panel (text, a button, a scrolled list), built by the UI module.
void BuildDemoUi(engine::Scene& scene);

} // namespace floatfall
