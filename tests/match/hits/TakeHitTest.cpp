#include "tests/match/support/SmallMatch.h"

#include "match/resources/GameResource.h"
#include "match/slicing/SubCut.h"

#include "framework/manager/GameManager.h"

#include "engine/core/Find.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"

using namespace floatfall;
using matchtest::SmallMatch;
using tarvix::common::GameState;

namespace {

constexpr float Step = 0.02f; // one physics step per frame

class Hits : public SmallMatch {
protected:
    void SetUp() override {
        SmallMatch::SetUp();
        // Ground under everyone, on the layer the hit components look for.
        engine::GameObject* ground = engine::GameObject::Create("Ground");
        ground->SetTag("Ground");
        ground->SetLayer(8);
        ground->transform().SetPosition({0.f, -0.5f, 0.f});
        ground->AddComponent<engine::BoxCollider>()->size = {200.f, 1.f, 200.f};
        this->ground = ground;
    }

    engine::GameObject* ground = nullptr;

    /// A contact with `other` as the physics world reports it.
    static engine::Collision Touch(engine::GameObject& other) {
        engine::Collision c;
        c.gameObject = &other;
        c.transform = &other.transform();
        c.collider = other.GetComponent<engine::Collider>();
        return c;
    }
    /// A hazard of `tag` ("Weapon", "TrapTrain").
    static engine::GameObject* Hazard(const char* tag) {
        engine::GameObject* h = engine::GameObject::Create(tag);
        h->SetTag(tag);
        return h;
    }
    static TakeHit& HitOf(engine::GameObject* c) { return *c->GetComponent<TakeHit>(); }
    /// Game seconds until `bot`'s agent is back after a bump (frames of one physics step).
    float SecondsUntilAgentBack(engine::GameObject* bot) {
        for (int i = 1; i <= 200; ++i) {
            Frames(1, Step);
            if (bot->GetComponent<engine::NavMeshAgent>()->enabled()) return i * Step;
        }
        return -1.f;
    }
};

TEST_F(Hits, BumpsPushBotsAndAShieldedPlayerPushesHarder) {
    struct Case {
        bool playerShield;
        float speed; // m/s after one step of the push on a 1 kg body
        float recoverSeconds;
    };
    for (const Case& c : {Case{false, 10.f * Step, 0.5f}, Case{true, 15.f * Step, 0.75f}}) {
        SCOPED_TRACE(c.playerShield);
        Build(3);
        engine::GameObject* bot = bots[0];
        for (auto* o : {bot, player})
            HitOf(o).platformLayer = engine::LayerMask::GetMask("Platform");
        bot->GetComponent<CharacterJump>()->isGrounded = true;
        HitOf(player).shield = c.playerShield;

        bot->GetComponent<TakeHit>()->OnCollisionEnter(Touch(*player));
        EXPECT_FALSE(bot->GetComponent<engine::NavMeshAgent>()->enabled());
        Frames(1, Step);
        const engine::Vector3 v = bot->GetComponent<engine::Rigidbody>()->velocity();
        EXPECT_NEAR(engine::Magnitude(v), c.speed, 1e-3f);
        EXPECT_GT(v.x, 0.f); // away from the player, who stands at x = 0
        // The push's wait, then a frame for each of the two ground tests.
        const float recovered = SecondsUntilAgentBack(bot) + Step;
        EXPECT_GE(recovered, c.recoverSeconds);
        EXPECT_LE(recovered, c.recoverSeconds + 4 * Step);
        EXPECT_EQ(Played("sounds/collision"), 1);
        TearDown();
        SetUp();
    }
}

TEST_F(Hits, ABotThatJumpsWhileItRecoversFromABumpGetsItsAgentBackOnLanding) {
    Build(3);
    engine::GameObject* bot = bots[0];
    TakeHit& hit = HitOf(bot);
    auto* jump = bot->GetComponent<CharacterJump>();
    auto* agent = bot->GetComponent<engine::NavMeshAgent>();
    jump->navMeshAgent = agent; // as the bot template wires it
    jump->isGrounded = true;
    // Knocked out over the water: the ground test finds nothing beneath it.
    hit.platformLayer = engine::LayerMask();
    hit.OnCollisionEnter(Touch(*player));
    Frames(30, Step);
    ASSERT_FALSE(agent->enabled());
    // A hazard makes it jump, and the jump carries it back over the deck.
    jump->Jump();
    hit.platformLayer = engine::LayerMask::GetMask("Platform");
    Frames(3, Step);
    // Still in the air: an agent switched on now would pin it to the mesh, never to land again.
    EXPECT_FALSE(agent->enabled());
    jump->OnCollisionEnter(Touch(*ground));
    EXPECT_TRUE(jump->isGrounded);
    EXPECT_TRUE(agent->enabled());
}

TEST_F(Hits, NobodyPushesTheShieldedTheAirborneOrThePlayer) {
    Build(3);
    engine::GameObject* shielded = bots[0];
    engine::GameObject* airborne = bots[1];
    for (auto* o : {shielded, player})
        o->GetComponent<CharacterJump>()->isGrounded = true;
    HitOf(shielded).shield = true;
    airborne->GetComponent<CharacterJump>()->isGrounded = false;

    HitOf(shielded).OnCollisionEnter(Touch(*bots[2]));
    HitOf(airborne).OnCollisionEnter(Touch(*bots[2]));
    HitOf(player).OnCollisionEnter(Touch(*bots[2]));
    Frames(1, Step);
    for (auto* o : {shielded, airborne, player})
        EXPECT_NEAR(engine::Magnitude(o->GetComponent<engine::Rigidbody>()->velocity()), 0.f, 1e-5f)
            << o->name();
    EXPECT_TRUE(shielded->GetComponent<engine::NavMeshAgent>()->enabled());
    EXPECT_TRUE(player->GetComponent<engine::NavMeshAgent>()->enabled());
    // Only the player's own touch makes the bump sound.
    EXPECT_EQ(Played("sounds/collision"), 1);
}

TEST_F(Hits, ABladeShieldTakesOneHitOfWeaponOrTrain) {
    for (const char* tag : {"Weapon", "TrapTrain"}) {
        SCOPED_TRACE(tag);
        Build(3);
        engine::GameObject* bot = bots[0];
        TakeHit& hit = HitOf(bot);
        hit.ActiveShieldBlade();
        hit.RunShield(); // the bump shield does not help against blades
        engine::GameObject* hazard = Hazard(tag);

        hit.OnCollisionEnter(Touch(*hazard));
        EXPECT_TRUE(bot->activeSelf());
        EXPECT_FALSE(hit.ShieldBlade());
        EXPECT_EQ(bot->layer(), TakeHit::GraceLayer);
        EXPECT_NE(bot->transform().Find("ShieldBreakBlade(Clone)"), nullptr);
        Frames(61, 1.f / 60.f);
        EXPECT_EQ(bot->layer(), TakeHit::CharacterLayer);
        EXPECT_EQ(bot->transform().Find("ShieldBreakBlade(Clone)"), nullptr);

        hit.OnCollisionEnter(Touch(*hazard));
        EXPECT_TRUE(hit.isDie);
        EXPECT_FALSE(bot->activeSelf());
        EXPECT_EQ(game->Alive(), 3);
        TearDown();
        SetUp();
    }
}

TEST_F(Hits, FallingBelowTheArenaKillsOnce) {
    Build(3);
    Record({tarvix::common::EventKey::CHARACTER_DIE});
    engine::GameObject* bot = bots[1];
    bot->transform().SetPosition({0.f, -5.5f, 0.f});
    Frames(3);
    EXPECT_FALSE(bot->activeSelf());
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(game->leaderboard.size(), 1u);
}

TEST_F(Hits, WaterKillsAtOnceAndHidesASecondLater) {
    Build(3);
    engine::GameObject* water = engine::GameObject::Create("Water");
    water->SetTag("Water");
    auto* surface = water->AddComponent<engine::BoxCollider>();
    surface->isTrigger = true;
    engine::GameObject* bot = bots[0];
    HitOf(bot).OnTriggerEnter(*surface);
    EXPECT_EQ(game->Alive(), 3);
    EXPECT_TRUE(bot->activeSelf());
    EXPECT_FALSE(bot->GetComponent<engine::CapsuleCollider>()->enabled());
    Frames(59);
    EXPECT_TRUE(bot->activeSelf());
    Frames(2);
    EXPECT_FALSE(bot->activeSelf());
}

TEST_F(Hits, ARevivedPlayerRejoinsOnTheGraceLayerForThreeSeconds) {
    Build(3);
    TakeHit& hit = HitOf(player);
    hit.ActiveShieldBlade();
    game->RemoveCharacter(player); // the death with a revive offered: the match goes on
    hit.TakeHit::Die();
    player->SetActive(false);
    hit.Revive();
    EXPECT_TRUE(player->activeSelf());
    EXPECT_TRUE(player->GetComponent<Character>()->name->gameObject().activeSelf());
    EXPECT_TRUE(player->GetComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_FALSE(hit.ShieldBlade()); // shields are not given back
    EXPECT_EQ(game->Alive(), 4);
    EXPECT_EQ(player->layer(), TakeHit::GraceLayer);
    Frames(179);
    EXPECT_EQ(player->layer(), TakeHit::GraceLayer);
    Frames(2);
    EXPECT_EQ(player->layer(), TakeHit::CharacterLayer);
}

TEST_F(Hits, ABladeAfterTheWinHidesThePlayerWithoutPiecesAndTheResultStands) {
    Build(1);
    Kill(bots[0]);
    ASSERT_TRUE(IsState(GameState::Win));
    HitOf(player).OnCollisionEnter(Touch(*Hazard("Weapon")));
    EXPECT_FALSE(player->activeSelf());
    EXPECT_TRUE(IsState(GameState::Win));
    EXPECT_EQ(game->Position(), 1);
    EXPECT_TRUE(engine::FindObjectsOfType<SubCut>().empty());
    EXPECT_EQ(Played("sounds/slice1") + Played("sounds/slice2") + Played("sounds/slice3"), 0);
}

} // namespace
