/*
 * Fills in a notice and ties its confirm button to the close while it is open. Show and Dismiss
 * work as a pair around the button's listener.
 */
#include "screens/settings/NotificationPopup.h"

#include "engine/core/Reflection.h"

namespace floatfall {

ENGINE_REGISTER_TYPE(NotificationPopup, "NotificationPopup") {
    type.Base<tarvix::common::MonoFrame>()
        .Field("title", &NotificationPopup::title)
        .Field("status", &NotificationPopup::status)
        .Field("confirmButton", &NotificationPopup::confirmButton);
}

void NotificationPopup::UpdateUI(const std::string& titleText, const std::string& statusText) {
    if (engine::Text* label = title.get()) label->text = titleText;
    if (engine::Text* label = status.get()) label->text = statusText;
}

void NotificationPopup::Show(const std::any& data) {
    if (engine::Button* button = confirmButton.get()) {
        engine::Ref<NotificationPopup> self = this;
        // Each Show adds a listener, so without the removal in Dismiss a reopened notice would run
        // the close twice per press. The Ref makes a press harmless once the popup is gone.
        button->onClick.AddListener([self] {
            if (NotificationPopup* popup = self.get()) popup->OnCloseButtonClicked();
        });
    }
    MonoFrame::Show(data);
}

void NotificationPopup::Dismiss() {
    if (engine::Button* button = confirmButton.get()) button->onClick.RemoveAllListeners();
    MonoFrame::Dismiss();
}

} // namespace floatfall
