/*
 * Checks a spawner that copies inactive train templates under a line, one at the match start and
 * another after each pause, until the match is won or lost. The fixture builds a deck for the
 * navigation mesh, two templates and the spawner, then runs one frame so that its start code has
 * run. Tests count the line's children to learn how many trains exist. Each copy carries a mover
 * that destroys it at the end of its run, so that count can also fall.
 */
#include "match/hazards/ObjectMove.h"
#include "match/hazards/PlatformTrain.h"

#include "tests/match/hazards/HazardScene.h"

#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"

using floatfall::PlatformTrain;
using tarvix::common::GameState;

namespace {

/// A platform with its mesh builder, and a train line whose two templates (inactive children of
/// the line) each carry a mover; a train leaves every second.
class PlatformTrainTest : public hazardtest::HazardTest {
protected:
    void SetUp() override {
        HazardTest::SetUp();
        engine::GameObject* deck = engine::GameObject::Create("Deck");
        // Layer 8 matches the surface's mask of 1 << 8 below; with another layer the deck would be
        // left out of the mesh.
        deck->SetLayer(8);
        // The box is 0.5 high, so a centre at -0.25 puts its top at height 0.
        deck->transform().SetPosition({0.f, -0.25f, 0.f});
        deck->AddComponent<engine::BoxCollider>()->size = {8.f, 0.5f, 8.f};
        auto* surface = deck->AddComponent<engine::NavMeshSurface>();
        surface->layerMask = 1 << 8;
        line = engine::GameObject::Create("Line");
        // One test calls SetUp again in a loop, and pointers left from the earlier round would
        // otherwise stay at the front of this list.
        templates.clear();
        for (const char* name : {"Red", "Blue"}) {
            engine::GameObject* train = engine::GameObject::Create(name, &line->transform());
            // An inactive template's mover does not run, so the template keeps its place at x = 12
            // and every copy starts from there.
            train->SetActive(false);
            // The sides differ in the sign of z, which the mover leaves alone, so a copy can later
            // be traced back to its template.
            train->transform().SetLocalPosition({12.f, 0.f, name[0] == 'R' ? -2.f : 2.f});
            auto* move = train->AddComponent<floatfall::ObjectMove>();
            // The run from 12 to -12 is 24 units, which at 6 units per second takes 4 s before the
            // copy is destroyed.
            move->minX = -12.f;
            move->maxX = 12.f;
            move->moveSpeed = 6.f;
            move->destroy = true;
            templates.push_back(train);
        }
        trains = engine::GameObject::Create("Trains")->AddComponent<PlatformTrain>();
        trains->navMeshBuilder = surface;
        // Equal bounds leave a single possible pause, which makes the departure times predictable.
        trains->timeMin = trains->timeMax = 1.f;
        trains->traps = {templates[0], templates[1]};
        trains->parent = line;
        Frames(1);
    }
    /// Copies sent so far that still exist (the templates excluded).
    int Sent() const { return line->transform().childCount() - 2; }
    // The templates were created first and hold child indices 0 and 1, so copy 0 is the oldest
    // train that still exists. `i` must be below Sent().
    engine::GameObject* Copy(int i) const { return &line->transform().GetChild(2 + i)->gameObject(); }

    engine::GameObject* line = nullptr;
    std::vector<engine::GameObject*> templates;
    PlatformTrain* trains = nullptr;
};

TEST_F(PlatformTrainTest, BuildsTheMeshOnStartAndSendsNothingBeforeTheMatch) {
    EXPECT_FALSE(engine::NavMesh::CalculateTriangulation().indices.empty());
    // Two seconds would cover two pauses if the timer were already running.
    Frames(120);
    EXPECT_EQ(Sent(), 0);
}

TEST_F(PlatformTrainTest, SendsOneAtOnceThenOnePerPauseUntilTheMatchEnds) {
    StartMatch();
    // The first at once, active, where its template stands under the line.
    ASSERT_EQ(Sent(), 1);
    // No frame has run since the start event, so the first train is sent while the event is
    // handled and has not moved yet.
    engine::GameObject* first = Copy(0);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform().parent(), &line->transform());
    EXPECT_EQ(first->transform().localPosition().x, 12.f);
    EXPECT_FLOAT_EQ(trains->wait, 1.f);
    // One more per second of game time.
    Frames(61);
    EXPECT_EQ(Sent(), 2);
    Frames(60);
    EXPECT_EQ(Sent(), 3);

    for (GameState end : {GameState::Win, GameState::Lose}) {
        SetUp();
        StartMatch();
        Frames(61);
        EndMatch(end);
        const int sent = Sent();
        Frames(30);
        // The trains already sent move on; no new one leaves.
        EXPECT_LT(Copy(0)->transform().localPosition().x, 12.f);
        // With the 30 frames above this makes 3 s, room for three more departures if the pauses
        // went on. The count may drop meanwhile, because the first train reaches the end of its 4
        // s run at about this time, hence "at most" rather than "equal".
        Frames(150);
        EXPECT_LE(Sent(), sent) << (end == GameState::Win ? "win" : "loss");
        TearDown();
    }
}

TEST_F(PlatformTrainTest, EveryTemplateIsPickedOverTime) {
    StartMatch();
    bool red = false, blue = false;
    // A train lives for 4 s, so looking once per second misses none of them, even though the early
    // ones are gone before the loop ends.
    for (int second = 0; second < 12; ++second) {
        for (int i = 0; i < Sent(); ++i) {
            const float z = Copy(i)->transform().localPosition().z;
            red = red || z < 0.f;
            blue = blue || z > 0.f;
        }
        Frames(60);
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue);
}

TEST_F(PlatformTrainTest, WithoutTemplatesNothingIsSent) {
    // Emptied after the set-up but before the start event, so the spawner meets the empty list
    // when it would send its first train.
    trains->traps.clear();
    StartMatch();
    Frames(120);
    EXPECT_EQ(Sent(), 0);
}

} // namespace
