#pragma once

#include <string>
#include <vector>

namespace floatfall {

/// What `--preview` can show over the demo scene, for screenshots of the outside services and
/// the shared frames: the advertisements "rewarded", "interstitial", "banner" (every load
/// succeeding at once) and the frames "YesNoPopup", "NotificationPopup", "GDPRPopup", "SettingUI",
/// "PrivacyStatement", and the played-out match screens of MatchPreview.
std::vector<std::string> PreviewNames();
/// Registers scene 0 as the demo scene with `name` shown over it.
void RegisterPreviewScene(const std::string& name);

} // namespace floatfall
