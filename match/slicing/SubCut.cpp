/*
 * Runs the short life of one cut piece. Active and Active2 are the two ways in: both store the
 * colour, tint the cut face, spray blood and start the timed removal, and they differ in what they
 * do with the piece's own rigidbody. Bleed takes the stored colour, because it runs a second time
 * from the removal routine, long after the call that supplied it. SetSlice stands apart from this
 * sequence and only fills in the `slice` reference.
 */
#include "match/slicing/SubCut.h"

#include "match/resources/GameResource.h"

#include "engine/core/Destroy.h"
#include "engine/core/Find.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"

ENGINE_REGISTER_TYPE(floatfall::SubCut, "SubCut") {
    using floatfall::SubCut;
    type.Field("slice", &SubCut::slice).Field("force", &SubCut::force).Field("color", &SubCut::color);
}

namespace floatfall {

namespace {
constexpr int CutFaceMaterial = 1;
constexpr float PieceSeconds = 2.f;
} // namespace

// The draws are separate statements, which fixes the order in which the generator is used. y
// starts at 0, so a throw never points downward: a bound of 3 gives up to 3 sideways either way
// and 0 to 3 upward.
engine::Vector3 SubCut::RandomThrow(float bound) {
    const float x = engine::Random::Range(-bound, bound);
    const float y = engine::Random::Range(0.f, bound);
    const float z = engine::Random::Range(-bound, bound);
    return {x, y, z};
}

void SubCut::Active(const engine::Color& colour) {
    color = colour;
    // A piece without a rigidbody is not thrown, but it is still coloured and removed on time.
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->AddForce(RandomThrow(force), engine::ForceMode::Impulse);
        body->AddTorque(RandomThrow(force), engine::ForceMode::Impulse);
    }
    Colour(colour);
    Bleed();
    StartCoroutine(IEDestroy());
}

void SubCut::Active2(const engine::Color& colour) {
    color = colour;
    // At once, so that the group's body is built with this piece's colliders in it.
    if (auto* body = GetComponent<engine::Rigidbody>()) engine::DestroyImmediate(body);
    Colour(colour);
    Bleed();
    StartCoroutine(IEDestroy());
}

void SubCut::Colour(const engine::Color& colour) {
    if (slice) slice->SetMaterialColor(CutFaceMaterial, colour);
}

void SubCut::Bleed() const {
    GameResource* resources = GameResource::Instance();
    const engine::GameObject* blood = resources ? resources->bloodEffect.Get() : nullptr;
    if (!blood) return;
    // Without a cut-face renderer the spray starts at the piece's own position.
    const engine::Vector3 at = slice ? slice->transform().position() : transform().position();
    engine::GameObject* spray = engine::Instantiate(*blood, at, transform().rotation());
    if (auto* r = spray->GetComponent<engine::ParticleSystemRenderer>()) r->SetMaterialColor(0, color);
    // The effect can have a second particle renderer on its first child, which needs the same
    // tint. The count is tested first so that GetChild(0) is not asked of an effect without
    // children.
    if (spray->transform().childCount() > 0)
        if (auto* r =
                spray->transform().GetChild(0)->gameObject().GetComponent<engine::ParticleSystemRenderer>())
            r->SetMaterialColor(0, color);
    if (auto* effect = spray->GetComponent<engine::ParticleSystem>()) effect->Play();
}

engine::Routine SubCut::IEDestroy() {
    co_await engine::Wait(PieceSeconds);
    // Bleed still reads this piece's transform after this call, so the order relies on Destroy
    // deferring the removal, unlike the DestroyImmediate in Active2.
    engine::Destroy(&gameObject());
    Bleed();
}

void SubCut::SetSlice() {
    // The copy is made before the search below, so a "slice" renderer inside it can be found as
    // well.
    if (engine::GameObject* template_ = engine::FindGameObject("sliceP"))
        engine::Instantiate(*template_, &transform());
    engine::MeshRenderer* last = nullptr;
    for (engine::MeshRenderer* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        if (r->gameObject().name() == "slice") last = r;
    // Null when no renderer has that name; Colour and Bleed both allow for it.
    slice = last;
}

} // namespace floatfall
