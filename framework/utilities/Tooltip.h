#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace tarvix::common {

/// A speech bubble with an arrow that points at a place on the canvas for a few seconds. The
/// bubble and the arrow are objects below the tooltip's own (the tooltip hides and shows the
/// bubble, which must not stop its own routine).
class Tooltip : public engine::Behaviour {
public:
    /// Called when the bubble has been hidden again.
    using Complete = std::function<void()>;

    /// The bubble.
    engine::Ref<engine::RectTransform> tooltip;
    /// The bubble's label.
    engine::Ref<engine::Text> content;
    /// The arrow.
    engine::Ref<engine::RectTransform> point;

    /// The tooltip of the loaded scene (searched for again once the kept one is gone); null when
    /// the scene has none.
    static Tooltip* Instance();

    /// Shows `text` at `position` (world space: pixels on a screen-space canvas) for `seconds` of
    /// game time, kept inside the canvas horizontally with the arrow at `position`, then hides it
    /// and calls `complete`. Ignored while the bubble is visible.
    void Show(const std::string& text, const engine::Vector3& position, float seconds,
              Complete complete = {});

private:
    engine::Routine ShowRoutine(std::string text, engine::Vector3 position, float seconds, Complete complete);
    /// Moves the bubble back inside its canvas horizontally when it sticks out on one side.
    void KeepInsideCanvas(engine::RectTransform& bubble);

    static inline engine::Ref<Tooltip> instance;
};

} // namespace tarvix::common
