#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace floatfall {

/// The in-match display: the number of characters alive, hidden once the match is decided, and
/// the back button that starts the match scene again. Content: {"$type": "GamePlayUI", "aliveG":
/// {"ref": ...}, "alive": {"ref": ..., "component": "Text"}}; its back button calls "Back".
class GamePlayUI : public engine::Behaviour {
public:
    /// Holds the alive counter.
    engine::Ref<engine::GameObject> aliveG;
    /// The number of characters alive.
    engine::Ref<engine::Text> alive;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    /// Shows the match controller's alive count.
    void OnAliveChanged();
    /// Hides the counter.
    void EndGame();
    /// Starts the match scene again from scratch at the stored level.
    void Back();

private:
    engine::Routine FirstCount();
};

} // namespace floatfall
