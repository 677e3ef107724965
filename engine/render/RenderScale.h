#pragma once

#include "engine/content/LoadResult.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The share of the window's width and height the 3D scene is drawn at: a fixed one, or one chosen
/// from the measured frame time. The user interface always draws at the window's full size.
struct RenderScaleSetting {
    static constexpr float Lowest = 0.6f;
    static constexpr float Highest = 1.f;

    bool automatic = true;
    float fixed = Highest; // used when not automatic

    /// "auto" or a number from 0.6 to 1.0; nothing for any other text.
    static std::optional<RenderScaleSetting> Parse(std::string_view text);
    /// The entry "renderScale" of the render settings file at `path` ("auto" or a number); automatic
    /// when the file or the entry is missing, with a problem when the entry is not a valid scale.
    static LoadResult<RenderScaleSetting> Load(const std::string& path);
    /// "auto", or the fixed scale with two decimals.
    std::string Text() const;
};

/// Chooses the scale of the 3D scene from the busy time of the frames (their work, not the wait
/// that holds the window to its frame rate): below 0.6 of the budget's worth of pixels the frame
/// rate is not worth the blur, so the scale stays within 0.6 to 1.0. It moves one step at a time,
/// at most once per window of frames, judged by the median of the window so that a single slow frame
/// (a scene load) does not move it, and it goes back up only when the larger picture is expected
/// to fit the budget with room to spare, so it does not swing between two steps.
class DynamicResolution {
public:
    static constexpr int WindowFrames = 30;
    static constexpr float Step = 0.05f;
    /// Share of the budget a frame may use before the scale comes down.
    static constexpr double Headroom = 0.95;
    /// Share of the budget a step up must be expected to stay under.
    static constexpr double RaiseBelow = 0.8;

    /// Counts one frame that kept the loop busy for `busySeconds` against `budgetSeconds` (1/60 s
    /// for a loop that should hold 60); may change the scale.
    void Observe(double busySeconds, double budgetSeconds);
    float scale() const { return scale_; }
    void Reset();

private:
    float scale_ = RenderScaleSetting::Highest;
    std::vector<double> window_;
};

/// The run's scale setting (1.0 until a run sets one) and, when it is automatic, its controller. The window
/// feeds it every frame's busy time; the scene renderer reads the scale to draw at.
class RenderScale {
public:
    static void Set(const RenderScaleSetting& setting);
    static const RenderScaleSetting& setting();
    /// The scale the next frame draws at.
    static float current();
    static void ObserveFrame(double busySeconds, double budgetSeconds);
};

} // namespace engine
