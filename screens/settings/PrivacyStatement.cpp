/*
 * Asks for acceptance of the privacy statement and remembers the answer in the preferences. Start
 * shows the panel only while no acceptance is stored; Accept stores it and hides the panel through
 * HideSoon.
 */
#include "screens/settings/PrivacyStatement.h"

#include "engine/core/Reflection.h"
#include "engine/prefs/Preferences.h"
#include "engine/sdk/UrlOpener.h"
#include "engine/ui/ActionRegistry.h"

namespace floatfall {

ENGINE_REGISTER_TYPE(PrivacyStatement, "PrivacyStatement") {
    type.Base<engine::Behaviour>()
        .Field("popup", &PrivacyStatement::popup)
        .Field("contentUI", &PrivacyStatement::contentUI)
        .Field("content", &PrivacyStatement::content)
        .Field("link", &PrivacyStatement::link);
}
ENGINE_REGISTER_ACTION(PrivacyStatement, Accept);
ENGINE_REGISTER_ACTION(PrivacyStatement, OpenLink);

bool PrivacyStatement::Accepted() {
    // Any stored value other than 1 counts as not accepted.
    return engine::Preferences::GetInt(Key, 0) == 1;
}

void PrivacyStatement::SetAccepted(bool accepted) {
    engine::Preferences::SetInt(Key, accepted ? 1 : 0);
}

void PrivacyStatement::Start() {
    // This leaves the panel as the scene has it, so it must start out hidden.
    if (Accepted()) return;
    if (engine::Text* label = contentUI.get()) label->text = content;
    if (engine::GameObject* panel = popup.get()) panel->SetActive(true);
}

void PrivacyStatement::Accept() {
    // Stored before the wait, so the answer does not depend on the coroutine finishing.
    SetAccepted(true);
    StartCoroutine(HideSoon());
}

void PrivacyStatement::OpenLink() {
    engine::sdk::UrlOpener::Open(link);
}

engine::Routine PrivacyStatement::HideSoon() {
    co_await engine::Wait(0.1f);
    if (engine::GameObject* panel = popup.get()) panel->SetActive(false);
}

} // namespace floatfall
