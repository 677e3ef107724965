#include "match/hazards/PlatformController.h"
#include "match/resources/GameResource.h"

#include "framework/events/EventDispatcher.h"
#include "tests/match/arenas/ArenaFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

using namespace floatfall;

namespace {

constexpr float Never = std::numeric_limits<float>::infinity();
/// Half the width of a standing character: a hazard's box this close to a spot would hit it.
constexpr float Reach = 0.4f;
/// Spacing of the standing spots sampled on the deck.
constexpr float Step = 0.25f;
/// How soon, and how often after that, every spot of the arena must be threatened.
constexpr float Window = 20.f;

/// One place a character may stand and what threatens it.
struct Spot {
    engine::Vector3 at;
    /// When the tile starts to shake before it sinks (Never for a tile that stays).
    float shakes = Never;
    float first = Never;
    float last = 0.f;
    float longestGap = 0.f;
};

/// The spots of an arena's deck and, frame by frame, every hazard box that comes within reach.
class ThreatMap {
public:
    explicit ThreatMap(engine::GameObject& arena) : arena_(arena) {
        // When each platform starts to shake: its wait, then the shaking, sinking and rebuild of
        // every platform before it.
        std::map<const engine::GameObject*, float> shakes;
        if (const auto* sinking = arena.GetComponentInChildren<PlatformController>()) {
            float at = 0.f;
            for (const auto& platform : sinking->platforms) {
                at += sinking->timeOffset;
                shakes[platform.get()] = at;
                at += sinking->timePre + 0.5f;
            }
        }
        engine::Bounds deck;
        for (const engine::BoxCollider* box : arena.GetComponentsInChildren<engine::BoxCollider>())
            if (box->gameObject().CompareTag("Ground") && box->gameObject().layer() == 8) {
                deck.Encapsulate(box->bounds().min);
                deck.Encapsulate(box->bounds().max);
            }
        origin_ = deck.min;
        columns_ = static_cast<int>(std::ceil((deck.max.x - deck.min.x) / Step));
        rows_ = static_cast<int>(std::ceil((deck.max.z - deck.min.z) / Step));
        cells_.assign(static_cast<std::size_t>(columns_ * rows_), -1);
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < columns_; ++c) {
                const engine::Vector3 at(origin_.x + (c + 0.5f) * Step, 0.f, origin_.z + (r + 0.5f) * Step);
                engine::RaycastHit hit;
                if (!engine::Physics::Raycast(at + engine::Vec3::up * 2.f, engine::Vec3::down, 5.f, 1 << 8,
                                              hit))
                    continue;
                Spot spot;
                spot.at = at;
                for (const engine::Transform* t = &hit.collider->transform(); t; t = t->parent())
                    if (auto found = shakes.find(&t->gameObject()); found != shakes.end())
                        spot.shakes = found->second;
                cells_[static_cast<std::size_t>(r * columns_ + c)] = static_cast<int>(spots_.size());
                spots_.push_back(spot);
            }
    }

    /// Marks the spots every hazard box reaches at `time` (seconds since the match start).
    void Look(float time) {
        for (const engine::BoxCollider* box : arena_.GetComponentsInChildren<engine::BoxCollider>()) {
            const engine::GameObject& o = box->gameObject();
            if (!box->enabled() || (!o.CompareTag("Weapon") && !o.CompareTag("TrapTrain"))) continue;
            const engine::Bounds b = box->bounds();
            if (b.min.y > 1.8f || b.max.y < 0.f) continue;
            const int c0 = std::max(0, static_cast<int>((b.min.x - Reach - origin_.x) / Step));
            const int c1 = std::min(columns_ - 1, static_cast<int>((b.max.x + Reach - origin_.x) / Step));
            const int r0 = std::max(0, static_cast<int>((b.min.z - Reach - origin_.z) / Step));
            const int r1 = std::min(rows_ - 1, static_cast<int>((b.max.z + Reach - origin_.z) / Step));
            const engine::Transform& t = box->transform();
            const engine::Vector3 half = box->size * 0.5f;
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c) {
                    const int index = cells_[static_cast<std::size_t>(r * columns_ + c)];
                    if (index < 0) continue;
                    Spot& spot = spots_[static_cast<std::size_t>(index)];
                    if (time >= spot.shakes) continue;
                    const engine::Vector3 at(spot.at.x, b.center().y, spot.at.z);
                    engine::Vector3 nearest = t.TransformPoint(
                        glm::clamp(t.InverseTransformPoint(at), box->center - half, box->center + half));
                    nearest.y = at.y;
                    if (glm::length(nearest - at) > Reach) continue;
                    spot.first = std::min(spot.first, time);
                    spot.longestGap = std::max(spot.longestGap, time - spot.last);
                    spot.last = time;
                }
        }
    }

    /// The latest a spot is first threatened, by a hazard or by its tile shaking, and where.
    const Spot& LatestFirstThreat() const {
        return *std::max_element(spots_.begin(), spots_.end(), [](const Spot& a, const Spot& b) {
            return std::min(a.first, a.shakes) < std::min(b.first, b.shakes);
        });
    }
    /// Among the spots that never sink, the one a hazard leaves alone longest up to `end`.
    const Spot* LongestQuiet(float end) const {
        const Spot* worst = nullptr;
        for (const Spot& spot : spots_)
            if (spot.shakes == Never && (!worst || Quiet(spot, end) > Quiet(*worst, end))) worst = &spot;
        return worst;
    }
    static float Quiet(const Spot& spot, float end) { return std::max(spot.longestGap, end - spot.last); }
    std::size_t size() const { return spots_.size(); }

private:
    engine::GameObject& arena_;
    engine::Vector3 origin_{0.f};
    int columns_ = 0;
    int rows_ = 0;
    std::vector<int> cells_;
    std::vector<Spot> spots_;
};

class ThreatCoverageTest : public arenatest::ArenaFixture,
                           public ::testing::WithParamInterface<arenatest::Tier> {};

TEST_P(ThreatCoverageTest, EverySpotIsThreatenedSoonAndAgain) {
    // Wherever a character stands, some hazard comes for it within the window from the start, and
    // on the platforms that never sink it comes back at least that often: no spot is safe for
    // ever, so every match ends.
    engine::Random::InitState(7);
    Build(std::get<0>(GetParam()), std::get<1>(GetParam()));
    ThreatMap map(*arena);
    ASSERT_GT(map.size(), 100u);
    tarvix::common::EventDispatcher::Instance().Dispatch(tarvix::common::EventKey::MANAGER_STARTGAME);
    constexpr float End = 90.f;
    constexpr int FramesPerSecond = 60;
    for (int frame = 1; frame <= static_cast<int>(End) * FramesPerSecond; ++frame) {
        Frames(1);
        map.Look(static_cast<float>(frame) / FramesPerSecond);
    }
    const Spot& late = map.LatestFirstThreat();
    EXPECT_LE(std::min(late.first, late.shakes), Window)
        << "(" << late.at.x << ", " << late.at.z << ") first threatened at " << late.first << " s";
    const Spot* quiet = map.LongestQuiet(End);
    ASSERT_NE(quiet, nullptr);
    EXPECT_LE(ThreatMap::Quiet(*quiet, End), Window)
        << "(" << quiet->at.x << ", " << quiet->at.z << ") left alone for " << ThreatMap::Quiet(*quiet, End)
        << " s";
}

// The train and the square arena as the first and the second cycle of levels meet them.
INSTANTIATE_TEST_SUITE_P(Shipped, ThreatCoverageTest,
                         ::testing::Values(arenatest::Tier{MapData::Type::Train, 10},
                                           arenatest::Tier{MapData::Type::Train, 40},
                                           arenatest::Tier{MapData::Type::Square, 20},
                                           arenatest::Tier{MapData::Type::Square, 50}),
                         arenatest::TierName);

} // namespace
