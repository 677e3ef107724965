/*
 * Opens and runs the shared message and confirmation popup. Open shows it on the frame stack and
 * fills it through SetContent; Yes and No then run the stored action and close, and closing drops
 * both actions.
 */
#include "screens/settings/YesNoPopup.h"

#include "framework/frames/StackUI.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/ActionRegistry.h"

namespace floatfall {

ENGINE_REGISTER_TYPE(YesNoPopup, "YesNoPopup") {
    type.Base<tarvix::common::MonoFrame>()
        .Field("buttonYes", &YesNoPopup::buttonYes)
        .Field("buttonNo", &YesNoPopup::buttonNo)
        .Field("title", &YesNoPopup::title)
        .Field("yesText", &YesNoPopup::yesText);
}
ENGINE_REGISTER_ACTION(YesNoPopup, Yes);
ENGINE_REGISTER_ACTION(YesNoPopup, No);

YesNoPopup* YesNoPopup::Open(const std::string& yes, const std::string& no, const std::string& message,
                             Action onYes, Action onNo) {
    tarvix::common::StackUI* stack = tarvix::common::StackUI::Instance();
    if (!stack) {
        engine::Log::Error("YesNoPopup: no frame stack in the scene for \"{}\"", message);
        return nullptr;
    }
    YesNoPopup* popup = stack->Show<YesNoPopup>({}, false, true);
    if (popup) popup->SetContent(yes, no, message, std::move(onYes), std::move(onNo));
    return popup;
}

void YesNoPopup::SetContent(const std::string& yes, const std::string& no, const std::string& message,
                            Action onYes, Action onNo) {
    // An empty text hides its button: Notice passes "OK" and "", so only the yes button appears.
    if (engine::GameObject* button = buttonYes.get()) button->SetActive(!yes.empty());
    if (engine::GameObject* button = buttonNo.get()) button->SetActive(!no.empty());
    actionYes = std::move(onYes);
    actionNo = std::move(onNo);
    if (engine::Text* label = title.get()) label->text = message;
    if (engine::Text* label = yesText.get()) label->text = yes;
}

void YesNoPopup::Yes() {
    // The action runs from a local copy, because it may close the popup or set new content itself,
    // which would otherwise destroy the function while it is running.
    if (Action action = actionYes) action();
    OnCloseButtonClicked();
}

void YesNoPopup::No() {
    if (Action action = actionNo) action();
    OnCloseButtonClicked();
}

void YesNoPopup::OnCloseButtonClicked() {
    MonoFrame::OnCloseButtonClicked();
    // Dropping the actions also releases whatever they captured, and keeps an old action from
    // running on a later press.
    actionYes = nullptr;
    actionNo = nullptr;
}

} // namespace floatfall
