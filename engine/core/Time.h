#pragma once

namespace engine {

/// Game time of the frame loop. Everything in here advances only when the frame loop ticks, so
/// tests and the headless runner get the same numbers for the same frame deltas.
class Time {
public:
    /// Seconds of game time of this frame (scaled and capped); the fixed step inside FixedUpdate.
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    /// Game seconds since start-up (the fixed-step clock inside FixedUpdate).
    static float time() { return inFixedStep_ ? static_cast<float>(fixedTime_) : static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static double unscaledTimeAsDouble() { return unscaledTime_; }
    static float fixedTime() { return static_cast<float>(fixedTime_); }
    static float timeScale() { return timeScale_; }
    /// 0 stops game time: no fixed steps, game-time waits and delays stand still.
    static void SetTimeScale(float scale) { timeScale_ = scale < 0.f ? 0.f : scale; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static void SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds; }
    static float maximumDeltaTime() { return maximumDeltaTime_; }
    /// Frames begun since start-up; the first frame is 1.
    static long long frameCount() { return frameCount_; }
    static bool inFixedTimeStep() { return inFixedStep_; }

    /// Everything the next frames' numbers follow from, between two frames: a recorded match
    /// starts its replay from the very clocks it began with.
    struct Snapshot {
        double time = 0.0;
        double unscaledTime = 0.0;
        double fixedTime = 0.0;
        double accumulator = 0.0;
        float timeScale = 1.f;
        float fixedDeltaTime = 0.02f;
        long long frameCount = 0;
    };
    static Snapshot Save();
    /// Between frames only.
    static void Restore(const Snapshot& snapshot);

private:
    friend class Engine;
    /// Starts a frame with `unscaledSeconds` of real time; returns how many fixed steps it runs.
    static int BeginFrame(float unscaledSeconds);
    static void BeginFixedStep() { inFixedStep_ = true; }
    static void EndFixedStep() {
        inFixedStep_ = false;
        fixedTime_ += fixedDeltaTime_;
    }
    static void Reset();

    static inline float deltaTime_ = 0.f;
    static inline float unscaledDeltaTime_ = 0.f;
    static inline double time_ = 0.0;
    static inline double unscaledTime_ = 0.0;
    static inline double fixedTime_ = 0.0;
    static inline double accumulator_ = 0.0;
    static inline float timeScale_ = 1.f;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline float maximumDeltaTime_ = 1.f / 3.f;
    static inline long long frameCount_ = 0;
    static inline bool inFixedStep_ = false;
};

} // namespace engine
