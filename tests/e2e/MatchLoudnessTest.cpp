// What the player hears of whole autoplayed rounds, mixed again from the sounds the game started:
// the music and every effect, overlapping as they did, must stay clear of full scale.
#include "app/AutoplaySession.h"

#include "framework/settings/Settings.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int MixRate = 22050;
// -1 dBFS: what is left above it is the resampler's overshoot on the device.
constexpr double Ceiling = 0.891;

struct Mix {
    std::vector<double> samples;
    double peak = 0.0;
    int overCeiling = 0;
    std::string loudestAt; // the sounds started in the second before the peak
};

/// Adds every recorded sound at its gain from the moment it started (unscaled time, as sound runs);
/// the looping music runs to the end of the mix. Muted sources count as heard: the worst case.
Mix MixRecorded(const std::deque<engine::PlayedSound>& played) {
    std::map<std::string, engine::AudioClipPtr> clips;
    double end = 0.0;
    for (const engine::PlayedSound& p : played) {
        auto& clip = clips[p.clip];
        if (!clip) clip = engine::AudioClip::Load(p.clip).value;
        if (clip && !p.loop) end = std::max(end, p.unscaledTime + clip->length());
    }
    Mix mix;
    mix.samples.assign(static_cast<std::size_t>(end * MixRate) + 1, 0.0);
    for (const engine::PlayedSound& p : played) {
        const engine::AudioClipPtr& clip = clips[p.clip];
        if (!clip || clip->frequency() != MixRate || clip->channels() != 1) {
            ADD_FAILURE() << p.clip << " cannot be mixed at " << MixRate << " Hz mono";
            continue;
        }
        const auto source = clip->samples();
        const auto first = static_cast<std::size_t>(p.unscaledTime * MixRate);
        for (std::size_t i = first, k = 0; i < mix.samples.size(); ++i, ++k) {
            if (k == source.size()) {
                if (!p.loop) break;
                k = 0;
            }
            mix.samples[i] += p.volume * source[k] / 32768.0;
        }
    }
    std::size_t loudest = 0;
    for (std::size_t i = 0; i < mix.samples.size(); ++i) {
        const double level = std::abs(mix.samples[i]);
        if (level > Ceiling) ++mix.overCeiling;
        if (level > mix.peak) {
            mix.peak = level;
            loudest = i;
        }
    }
    const double at = static_cast<double>(loudest) / MixRate;
    for (const engine::PlayedSound& p : played)
        if (p.unscaledTime <= at && p.unscaledTime > at - 1.0) mix.loudestAt += " " + p.clip;
    return mix;
}

TEST(MatchLoudness, WholeRoundsStayBelowMinusOneDecibelFullScale) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("floatfall-loudness-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    engine::Application::SetContentDirectory(FLOATFALL_CONTENT_DIR);
    engine::Application::SetPersistentDataPath(data.string());
    engine::Log::SetConsoleLevel(spdlog::level::warn);
    floatfall::RunOptions options;
    options.seed = 11;
    std::deque<engine::PlayedSound> played;
    {
        floatfall::AutoplaySession session(options);
        // A full arena: the most characters jumping, bumping and falling at once.
        tarvix::common::Settings::SetCurrentLevel(5);
        ASSERT_TRUE(session.Begin());
        for (int number = 1; number <= 2; ++number) {
            floatfall::MatchReport report;
            ASSERT_TRUE(session.PlayMatch(number, report));
        }
        played = engine::AudioSystem::Recorded();
    }
    std::filesystem::remove_all(data);
    ASSERT_GT(played.size(), 50u) << "the rounds made hardly any sound";
    ASSERT_LT(played.size(), engine::SilentAudioBackend::MaxRecords) << "the record lost its start";
    const Mix mix = MixRecorded(played);
    RecordProperty("peak_dbfs", std::to_string(20.0 * std::log10(mix.peak)));
    EXPECT_LT(mix.peak, Ceiling) << mix.overCeiling << " samples above -1 dBFS; the loudest, "
                                 << 20.0 * std::log10(mix.peak) << " dBFS, after:" << mix.loudestAt;
}

} // namespace
