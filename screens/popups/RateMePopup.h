#pragma once

#include "framework/frames/MonoFrame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace floatfall {

/// Asks the player to rate the game: a row of stars to pick from, a rate button that reports the
/// choice and opens the store page for a high rating, and a close button; the second dismissal
/// stops the asking. Content: {"$type": "RateMePopup", "mainC": ..., "fadeC": ..., "stars":
/// [{"ref": ...}, ...]}; its buttons call "Rate" and "OnClose", each star a RateStar.
class RateMePopup : public tarvix::common::MonoFrame {
public:
    /// Ratings above this open the store page.
    static constexpr int StorePageAbove = 3;

    /// One object per star, in order.
    std::vector<engine::Ref<engine::GameObject>> stars;
    /// The chosen value; -1 until a star is chosen.
    int review = -1;
    /// The store listing of the game; "{0}" stands for the application's identifier.
    std::string storePage = "https://play.google.com/store/apps/details?id={0}";

    /// Counts the showing, then lights no star.
    void Start() override;
    /// Chooses `value`: the stars at positions 0 to `value` light up.
    void SetStar(int value);
    /// Marks the game rated, reports the rating, opens the store page for a high one, closes.
    void Rate();
    /// Closes; from the second showing on, closing also stops the asking.
    void OnClose();
};

/// A star button of the rating popup: passes its value to the popup above it.
/// Content: {"$type": "RateStar", "value": 4}; its button calls "Choose".
class RateStar : public engine::Behaviour {
public:
    int value = 0;

    void Choose();
};

} // namespace floatfall
