#pragma once

#include <string>
#include <vector>

namespace floatfall {

/// What `--preview` can show of a real match on the shipped arena, played by a script: "Match" (the
/// running match with its display after three eliminations), "WinUI", "LoseUI", "RateMePopup" (four stars
/// chosen, over the loss at level 10), "RewardPopup" (elite progress 3 of 5), "RewardClaim" (the elite
/// earned) and "RewardUnlock" (its unlock video playing over the claim view). Every video loads at once, so
/// the offers show.
std::vector<std::string> MatchPreviewNames();
/// Registers scene 0 as the match scene with `name` played out in it.
void RegisterMatchPreview(const std::string& name);

} // namespace floatfall
