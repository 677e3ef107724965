#include "engine/render/RenderScale.h"

#include "engine/content/JsonFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace engine {

namespace {

struct LiveScale {
    // Tools and tests that open a window draw at the window's size unless they ask otherwise; the
    // game's runner sets the player's setting.
    RenderScaleSetting setting{false, RenderScaleSetting::Highest};
    DynamicResolution controller;
};

LiveScale& Live() {
    static LiveScale live;
    return live;
}

/// Fixed scales are kept to hundredths, so "0.7" and the saved 0.70 compare the same.
float Hundredths(float scale) {
    return std::round(scale * 100.f) / 100.f;
}

bool InRange(double scale) {
    // A hair of slack for numbers such as 0.6 that binary floating point cannot hold exactly.
    return scale >= RenderScaleSetting::Lowest - 1e-6 && scale <= RenderScaleSetting::Highest + 1e-6;
}

} // namespace

std::optional<RenderScaleSetting> RenderScaleSetting::Parse(std::string_view text) {
    if (text == "auto") return RenderScaleSetting{};
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || last != end || !InRange(value)) return std::nullopt;
    return RenderScaleSetting{false, Hundredths(static_cast<float>(value))};
}

LoadResult<RenderScaleSetting> RenderScaleSetting::Load(const std::string& path) {
    LoadResult<RenderScaleSetting> result;
    if (!std::filesystem::exists(path)) {
        result.missing = true;
        return result;
    }
    LoadResult<nlohmann::json> file = JsonFile::Read(path, path);
    if (!file.ok()) {
        result.problems = std::move(file.problems);
        return result;
    }
    if (!file.value.is_object() || !file.value.contains("renderScale")) return result;
    const nlohmann::json& entry = file.value["renderScale"];
    std::optional<RenderScaleSetting> parsed;
    if (entry.is_string()) parsed = Parse(entry.get<std::string>());
    if (entry.is_number() && InRange(entry.get<double>()))
        parsed = RenderScaleSetting{false, Hundredths(entry.get<float>())};
    if (parsed)
        result.value = *parsed;
    else
        result.problems.push_back({path, "/renderScale", "expected \"auto\" or a number from 0.6 to 1.0"});
    return result;
}

std::string RenderScaleSetting::Text() const {
    if (automatic) return "auto";
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(fixed));
    return text;
}

void DynamicResolution::Observe(double busySeconds, double budgetSeconds) {
    window_.push_back(busySeconds);
    if (static_cast<int>(window_.size()) < WindowFrames) return;
    const auto middle = window_.begin() + WindowFrames / 2;
    std::nth_element(window_.begin(), middle, window_.end());
    const double median = *middle;
    window_.clear();
    if (median > budgetSeconds * Headroom) {
        scale_ = std::max(RenderScaleSetting::Lowest, Hundredths(scale_ - Step));
        return;
    }
    // The scene's pixels are most of a slow frame's cost: a step up costs as its area grows.
    const float up = std::min(RenderScaleSetting::Highest, Hundredths(scale_ + Step));
    const double grown = median * (up * up) / (scale_ * scale_);
    if (up > scale_ && grown < budgetSeconds * RaiseBelow) scale_ = up;
}

void DynamicResolution::Reset() {
    scale_ = RenderScaleSetting::Highest;
    window_.clear();
}

void RenderScale::Set(const RenderScaleSetting& setting) {
    Live().setting = setting;
    Live().controller.Reset();
}

const RenderScaleSetting& RenderScale::setting() {
    return Live().setting;
}

float RenderScale::current() {
    const LiveScale& live = Live();
    return live.setting.automatic ? live.controller.scale() : live.setting.fixed;
}

void RenderScale::ObserveFrame(double busySeconds, double budgetSeconds) {
    if (Live().setting.automatic) Live().controller.Observe(busySeconds, budgetSeconds);
}

} // namespace engine
