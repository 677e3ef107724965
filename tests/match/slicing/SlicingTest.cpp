/*
 * Checks what is left of a bot after a deadly hit: the pieces of its skin, their colour, the blood
 * and the sound. Each test builds a small match and hands a collision with a tagged hazard
 * straight to the bot's TakeHit, then looks through the scene for what appeared. The tag decides
 * how the pieces move: apart after a weapon, as one body after a train.
 */
#include "tests/match/support/SmallMatch.h"

#include "match/slicing/SubCut.h"

#include "engine/core/Find.h"
#include "engine/physics/Collision.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystemRenderer.h"

#include <algorithm>

using namespace floatfall;
using matchtest::SmallMatch;

namespace {

class Slicing : public SmallMatch {
protected:
    /// Kills `bot` by a hazard of `tag`, as the physics world reports the touch.
    static void Hit(engine::GameObject* bot, const char* tag) {
        // The hazard needs only its tag and transform; no contact has to be simulated, because the
        // collision is passed on by hand.
        engine::GameObject* hazard = engine::GameObject::Create(tag);
        hazard->SetTag(tag);
        engine::Collision c;
        c.gameObject = hazard;
        c.transform = &hazard->transform();
        bot->GetComponent<TakeHit>()->OnCollisionEnter(c);
    }
    static std::vector<SubCut*> Pieces() { return engine::FindObjectsOfType<SubCut>(); }
    // Adds up the three slice sounds, so a test can expect one sound without knowing which was
    // played.
    static int SliceSounds() {
        return Played("sounds/slice1") + Played("sounds/slice2") + Played("sounds/slice3");
    }
    /// Blood sprays alive, coloured `colour` on both of their particle renderers.
    static int BloodIn(const engine::Color& colour) {
        int n = 0;
        // A spray has a second renderer on its child; matching the root's name counts the spray
        // once.
        for (auto* r : engine::FindObjectsOfType<engine::ParticleSystemRenderer>())
            if (r->gameObject().name() == "BloodEffect(Clone)" && r->GetMaterialColor(0) == colour &&
                r->transform()
                        .GetChild(0)
                        ->gameObject()
                        .GetComponent<engine::ParticleSystemRenderer>()
                        ->GetMaterialColor(0) == colour)
                ++n;
        return n;
    }
};

TEST_F(Slicing, AWeaponCutsTheSkinIntoPiecesOfOneColourThatGoAfterTwoSeconds) {
    Build(3);
    engine::GameObject* bot = bots[0];
    const std::size_t sliders = bot->GetComponent<Character>()->GetCharacterData()->sliders.size();
    ASSERT_GT(sliders, 0u);
    Hit(bot, "Weapon");
    // The bot is only switched off, so its pointer stays valid after the kill.
    EXPECT_FALSE(bot->activeSelf());
    const std::vector<SubCut*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), sliders);
    const engine::Color colour = pieces.front()->color;
    for (SubCut* piece : pieces) {
        EXPECT_EQ(piece->color, colour);
        EXPECT_EQ(piece->slice->GetMaterialColor(1), colour);
        EXPECT_NE(piece->GetComponent<engine::Rigidbody>(), nullptr); // each flies on its own
    }
    EXPECT_EQ(BloodIn(colour), static_cast<int>(sliders));
    EXPECT_EQ(SliceSounds(), 1);
    // The two checks stand around the two-second mark at sixty frames a second: 118 frames are
    // just short of it, 122 just past.
    Frames(118);
    EXPECT_EQ(Pieces().size(), sliders);
    Frames(4);
    EXPECT_TRUE(Pieces().empty());
    // The first sprays are still alive at this point, so the count doubles.
    EXPECT_EQ(BloodIn(colour), 2 * static_cast<int>(sliders)); // a second spray where each piece was
}

TEST_F(Slicing, ATrainThrowsThePiecesAsOneBody) {
    Build(3);
    Hit(bots[0], "TrapTrain");
    engine::GameObject* group = engine::FindGameObject("SlicedGroup");
    ASSERT_NE(group, nullptr);
    // One rigidbody on the group and none on the pieces keeps them together; a piece with its own
    // would fly off alone.
    EXPECT_NE(group->GetComponent<engine::Rigidbody>(), nullptr);
    const std::vector<SubCut*> pieces = Pieces();
    ASSERT_FALSE(pieces.empty());
    for (SubCut* piece : pieces) {
        EXPECT_EQ(piece->transform().parent(), &group->transform());
        EXPECT_EQ(piece->GetComponent<engine::Rigidbody>(), nullptr);
    }
    // The throw shows in the velocity only after some physics steps.
    Frames(5);
    EXPECT_GT(engine::Magnitude(group->GetComponent<engine::Rigidbody>()->velocity()), 0.f);
    Frames(150);
    // After 155 frames the pieces' time is over, and the group must not stay behind empty.
    EXPECT_EQ(engine::FindGameObject("SlicedGroup"), nullptr);
    EXPECT_EQ(SliceSounds(), 1);
}

TEST_F(Slicing, ASkinWithoutPiecesStillMakesTheSound) {
    Build(3);
    // Without sliders there is nothing to spawn, but the sound must not depend on a piece.
    bots[0]->GetComponent<Character>()->GetCharacterData()->sliders.clear();
    Hit(bots[0], "Weapon");
    EXPECT_TRUE(Pieces().empty());
    EXPECT_EQ(SliceSounds(), 1);
    EXPECT_EQ(game->Alive(), 3);
}

} // namespace
