#pragma once

#include "engine/core/Math.h"

#include <span>
#include <string_view>

namespace tarvix::common {

/// Economy values shared by the screens, and the corners of the main camera's view.
class Constants {
public:
    /// Coins granted by the shop's free-coins advertisement.
    static constexpr int CoinFree = 150;
    /// Price of a random character in the shop.
    static constexpr int RandomCost = 500;
    /// Reward steps that unlock the elite character on offer.
    static constexpr int RewardMax = 5;
    /// Seconds; popup timing.
    static constexpr float TimeShowPopup = 0.3f;

    /// World point of the main camera's bottom-left view corner (viewport (0, 0, 0)); zero, with an
    /// error in the log, when there is no main camera.
    static engine::Vector3 BottomLeft();
    /// World point of the top-right view corner (viewport (1, 1, 0)); zero without a main camera.
    static engine::Vector3 UpRight();

    /// A named text constant, as ValidateProperties checks them.
    struct StringField {
        std::string_view name;
        std::string_view value;
    };
    /// Reports every text constant whose value an earlier one already has. Constants holds no
    /// text constant, so it reports nothing.
    static void ValidateProperties();
    /// Writes the error "Duplicate value: field {0}, value {1}" for each field whose value was
    /// already seen earlier in `fields`.
    static void ReportDuplicateValues(std::span<const StringField> fields);
};

} // namespace tarvix::common
