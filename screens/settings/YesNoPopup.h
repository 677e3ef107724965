#pragma once

#include "framework/frames/MonoFrame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace floatfall {

/// The one message and confirmation popup of the game ("Ads not load!", "You do not have enough
/// coin!"): a title, a yes button with its label and a no button, each shown only when it has a
/// text, each running its action (if any) and then closing the popup.
/// Content: {"$type": "YesNoPopup", "mainC": ..., "fadeC": ..., "buttonYes": {"ref": ...},
/// "buttonNo": {"ref": ...}, "title": {"ref": ..., "component": "Text"}, "yesText": {...}}.
class YesNoPopup : public tarvix::common::MonoFrame {
public:
    using Action = std::function<void()>;

    engine::Ref<engine::GameObject> buttonYes;
    engine::Ref<engine::GameObject> buttonNo;
    Action actionYes;
    Action actionNo;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> yesText;

    /// Opens a popup the way every caller does: over the current frame, which is paused and not
    /// dismissed, with no data, then SetContent. Null (with the frame stack's error) when there is
    /// no stack or no template.
    static YesNoPopup* Open(const std::string& yes, const std::string& no, const std::string& message,
                            Action onYes = {}, Action onNo = {});
    /// The game's notices: yes text "OK", no no-button, no actions.
    static YesNoPopup* Notice(const std::string& message) { return Open("OK", "", message); }

    /// Shows the yes button exactly when `yes` is not empty and the no button exactly when `no` is
    /// not empty (its label stays the design's); stores both actions, an empty one replacing an
    /// earlier one; sets the title and the yes label.
    void SetContent(const std::string& yes, const std::string& no, const std::string& message, Action onYes,
                    Action onNo);
    /// Runs the yes action, if any, then closes.
    void Yes();
    /// Runs the no action, if any, then closes.
    void No();
    /// The animated close, then both actions are forgotten.
    void OnCloseButtonClicked() override;
};

} // namespace floatfall
