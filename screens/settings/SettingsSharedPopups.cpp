/*
 * Connects the framework's shared popup interface to this game's notice and consent popups. The
 * object registers itself during static initialization, so no call is needed elsewhere.
 */
#include "screens/settings/GDPRPopup.h"
#include "screens/settings/YesNoPopup.h"

#include "framework/frames/SharedPopups.h"
#include "framework/frames/StackUI.h"

namespace floatfall {

namespace {

/// The generic popups as the settings screens draw them.
class SettingsSharedPopups final : public tarvix::common::SharedPopups {
public:
    void Notice(const std::string& message) override { YesNoPopup::Notice(message); }
    void Consent() override {
        if (tarvix::common::StackUI* stack = tarvix::common::StackUI::Instance())
            stack->Show<GDPRPopup>({}, false, true);
    }
};

SettingsSharedPopups popups;
// The comma expression calls Register and yields true. It must stay below popups, since objects in
// one file are initialized in order of declaration.
[[maybe_unused]] const bool registered = (tarvix::common::SharedPopups::Register(popups), true);

} // namespace

} // namespace floatfall
