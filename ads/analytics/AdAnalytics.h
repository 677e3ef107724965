#pragma once

#include <cstdint>
#include <string>

namespace ir {

/// The "connection" parameter: 1 when the device reports any internet reachability, else 0.
std::int32_t Connection();

/// An advertisement event ("video_ads_available", "video_ads_started", "video_ads_watch") with
/// "ad_type", "placement", "result" and "connection", in that order, through Analytics.
void LogAdEvent(const std::string& event, const std::string& adType, const std::string& placement,
                const std::string& result);

} // namespace ir
