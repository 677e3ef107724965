/*
 * Checks that the stored portraits belong to the characters they are listed for. A character's
 * icon path is the link: it is the key of the manifest entry and, with the content directory and
 * .png added, the picture's file. The picture is then compared with the model, whose "Body" part
 * supplies the colour expected in the middle. The backdrop of the first portrait is remembered
 * across the loop, so all portraits are held to the same one.
 */
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "match/resources/GameResource.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GameProcess.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

using namespace floatfall;

namespace {

class ShippedPortraits : public testsupport::EngineTest {};

// Depth first below the root, which is not compared itself; null if no part has the name.
const engine::GameObject* FindPart(const engine::GameObject& root, std::string_view name) {
    for (int i = 0; i < root.transform().childCount(); ++i) {
        const engine::GameObject& child = root.transform().GetChild(i)->gameObject();
        if (child.name() == name) return &child;
        if (const engine::GameObject* deeper = FindPart(child, name)) return deeper;
    }
    return nullptr;
}

/// A pixel that is `colour` lit or shaded: a multiple of it between shade and highlight, with
/// little left over.
bool IsShadeOf(const testsupport::Rgb& p, const engine::Color& colour) {
    const double c[3] = {colour.r * 255.0, colour.g * 255.0, colour.b * 255.0};
    const double v[3] = {static_cast<double>(p.r), static_cast<double>(p.g), static_cast<double>(p.b)};
    // The least-squares factor that brings k * c closest to v. For a colour of (200, 100, 50) and
    // a pixel of (160, 80, 40) it is 42000 / 52500 = 0.8 with nothing left over. A black colour
    // gives 0 / 0; the NaN fails every comparison, so no pixel matches.
    const double k = (v[0] * c[0] + v[1] * c[1] + v[2] * c[2]) / (c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    if (k < 0.7 || k > 1.4) return false;
    // What the factor cannot explain is a difference in hue. A grey of 128 against that same
    // colour has k = 0.85, inside the range, but a residual of about 105, so it is rejected.
    const double residual = std::hypot(v[0] - k * c[0], v[1] - k * c[1], v[2] - k * c[2]);
    return residual < 30.0;
}

bool Same(const testsupport::Rgb& a, const testsupport::Rgb& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

} // namespace

TEST_F(ShippedPortraits, EveryCharacterHasARenderedPortraitShowingItsBody) {
    std::ifstream in(engine::Application::contentDirectory() + "/sprites/manifest.json");
    ASSERT_TRUE(in) << "content/sprites/manifest.json is missing: run ./dev portraits";
    const nlohmann::json manifest = nlohmann::json::parse(in);
    GameResource* resource = GameResource::Instance();
    ASSERT_NE(resource, nullptr);
    ASSERT_FALSE(resource->characterDatas.empty());

    bool haveBackdrop = false;
    testsupport::Rgb backdrop{};
    for (const auto& character : resource->characterDatas) {
        SCOPED_TRACE(character->name);
        // The portrait the character names is listed as rendered, not as a stand-in.
        const std::string path = character->icon.path();
        // Asserted first, because [] on a const JSON object must not be given a missing key.
        ASSERT_TRUE(manifest["sprites"].contains(path)) << path;
        const nlohmann::json& entry = manifest["sprites"][path];
        EXPECT_FALSE(entry.at("placeholder").get<bool>());
        // A missing key reads as false and fails the check without throwing.
        EXPECT_TRUE(entry.value("rendered", false));
        EXPECT_FALSE(character->icon.placeholder());

        // It is square and as large as listed.
        testsupport::Picture picture;
        ASSERT_TRUE(
            testsupport::LoadPicture(engine::Application::contentDirectory() + "/" + path + ".png", picture));
        EXPECT_EQ(picture.width, picture.height);
        EXPECT_EQ(picture.width, entry.at("width").get<int>());
        // Large enough for the sample points and the middle box below to lie inside the picture.
        ASSERT_GE(picture.width, 32);

        // The corners show one backdrop, the same in every portrait.
        const int w = picture.width;
        const testsupport::Rgb corner = picture.At(0, 0);
        // The other three corners, then two points three pixels in from opposite corners; at width
        // 64 these are 3 and 60.
        for (auto [x, y] : {std::pair{w - 1, 0}, {0, w - 1}, {w - 1, w - 1}, {3, 3}, {w - 4, w - 4}})
            EXPECT_TRUE(Same(picture.At(x, y), corner)) << x << "," << y;
        if (!haveBackdrop) backdrop = corner, haveBackdrop = true;
        EXPECT_TRUE(Same(corner, backdrop));

        // The middle shows the body's own colour, lit and shaded, and the backdrop is not it.
        const engine::GameObject* model = character->model.Get();
        ASSERT_NE(model, nullptr);
        const engine::GameObject* body = FindPart(*model, "Body");
        ASSERT_NE(body, nullptr);
        const auto* renderer = body->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        const engine::Color colour = renderer->GetMaterialColor(0);
        // If the backdrop passed as the body colour, the share below would count empty background.
        EXPECT_FALSE(IsShadeOf(corner, colour));
        // The box spans the middle half in both directions, 16 to 48 at width 64.
        const double share = picture.Share(w / 4, w / 4, w * 3 / 4, w * 3 / 4,
                                           [&](const testsupport::Rgb& p) { return IsShadeOf(p, colour); });
        EXPECT_GT(share, 0.25) << "share of the body colour in the middle";
    }
}
