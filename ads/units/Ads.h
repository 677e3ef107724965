#pragma once

#include "ads/units/IMedia.h"

#include <cstdint>
#include <string>

namespace floatfall {

/// An ad unit of one kind with its mediation unit identifier.
class Ads : public IMedia {
public:
    /// The kind of an ad unit; its name is sent to analytics as text.
    enum class Type : std::int32_t { Rewarded = 0, Interstitial = 1, Banner = 2, Native = 3 };
    /// "Rewarded", "Interstitial", "Banner" or "Native".
    static const char* TypeName(Type type);

    Ads(std::string adUnitId, Type type) : AdUnitId(std::move(adUnitId)), type(type) {}

    virtual void Hide() = 0;
    /// Starts keeping the unit loaded (see MediatedAd).
    virtual void Request() = 0;
    virtual bool IsLoaded() = 0;

    std::string AdUnitId;
    Type type;
};

} // namespace floatfall
