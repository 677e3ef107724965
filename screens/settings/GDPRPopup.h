#pragma once

#include "framework/frames/MonoFrame.h"

#include <string>

namespace floatfall {

/// The consent popup, opened when the mediation SDK reports that consent rules apply. Agreeing
/// stores the consent flag "GDPR" and tells the SDK; closing without agreeing leaves the flag false,
/// so the popup is offered again at the next launch.
/// Content: {"$type": "GDPRPopup", "mainC": ..., "link": "https://..."}.
class GDPRPopup : public tarvix::common::MonoFrame {
public:
    /// The privacy-policy page.
    std::string link;

    /// Closes the popup, stores the consent and tells the SDK the user gave it.
    void Agrees();
    /// Opens `link` in the system's browser.
    void OpenLink();
};

} // namespace floatfall
