#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

#include <string>

namespace floatfall {

/// Shows the privacy statement at every start until the player accepts it; accepted once
/// ("PrivacyStatement" = 1 in the preference store), never again.
/// Content: {"$type": "PrivacyStatement", "popup": {"ref": "Panel"}, "contentUI": {...}, "link":
/// "https://..."}.
class PrivacyStatement : public engine::Behaviour {
public:
    static inline const std::string Key = "PrivacyStatement";
    /// The default address of the privacy-policy page.
    static inline const std::string DefaultLink = "https://floatfall.example.com/privacy";

    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::Text> contentUI;
    std::string content = "We use device identifiers and information related to your use of this game to "
                          "personalize content and "
                          "ads, to provide social media features, and to analyze our traffic. We also share "
                          "such identifiers and "
                          "other information from your device with our social media, advertising, and "
                          "analytics partners. Please "
                          "read our privacy policy for more information and be sure you agree to all "
                          "policies before continuing.";
    std::string link = DefaultLink;

    /// Stored 1 (accepted) or 0; absent counts as not accepted.
    static bool Accepted();
    static void SetAccepted(bool accepted);

    void Start() override;
    /// Stores the acceptance, then hides the panel 0.1 s (game time) later.
    void Accept();
    void OpenLink();

private:
    engine::Routine HideSoon();
};

} // namespace floatfall
