/*
 * Handles the consent popup's two buttons: agreeing closes the popup, saves the consent in the
 * settings and passes it to the ad mediation, while the link button opens the address set in the
 * content.
 */
#include "screens/settings/GDPRPopup.h"

#include "framework/settings/Settings.h"

#include "engine/core/Reflection.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/UrlOpener.h"
#include "engine/ui/ActionRegistry.h"

namespace floatfall {

ENGINE_REGISTER_TYPE(GDPRPopup, "GDPRPopup") {
    type.Base<tarvix::common::MonoFrame>().Field("link", &GDPRPopup::link);
}
ENGINE_REGISTER_ACTION(GDPRPopup, Agrees);
ENGINE_REGISTER_ACTION(GDPRPopup, OpenLink);

void GDPRPopup::Agrees() {
    OnCloseButtonClicked();
    tarvix::common::Settings::SetGdpr(true);
    engine::sdk::AdMediation::SetHasUserConsent(true);
}

void GDPRPopup::OpenLink() {
    engine::sdk::UrlOpener::Open(link);
}

} // namespace floatfall
