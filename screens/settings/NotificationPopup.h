#pragma once

#include "framework/frames/MonoFrame.h"

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>

namespace floatfall {

/// A titled notice with a confirm button that closes it. No screen of the game opens it; any may.
/// Content: {"$type": "NotificationPopup", "mainC": ..., "title": {...}, "status": {...},
/// "confirmButton": {"ref": ..., "component": "Button"}}.
class NotificationPopup : public tarvix::common::MonoFrame {
public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> status;
    engine::Ref<engine::Button> confirmButton;

    void UpdateUI(const std::string& titleText, const std::string& statusText);
    /// The confirm button closes the popup from now on; then the base show.
    void Show(const std::any& data) override;
    /// Removes every listener of the confirm button, then the base dismiss.
    void Dismiss() override;
};

} // namespace floatfall
