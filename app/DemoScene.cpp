/*
 * Builds a fixed showcase scene in code, from primitive meshes, a few loaded materials and
 * sprites, and a user-interface panel. BuildDemoScene sets the fog and sky, places camera, sun and
 * water, then calls one builder for each group of objects and BuildDemoUi last. MeshObject and
 * UiRect are the shared helpers: each creates an object, fills its basic components and returns a
 * pointer through which the caller adds the rest. Once built, the only motion scripted here is
 * DemoSpinner's turning of the blade.
 */
#include "app/DemoScene.h"

#include "framework/sound/SoundController.h"
#include "framework/sound/SoundManager.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

namespace floatfall {

namespace {

using engine::Color;
using engine::GameObject;
using engine::MaterialHandle;
using engine::Vector3;

/// Turns its object about y at a steady rate, like the arena's blades.
class DemoSpinner final : public engine::Behaviour {
public:
    float degreesPerSecond = 120.f;
    // Scaled by the frame time, so the speed does not depend on the frame rate: at 60 frames a
    // second the default 120 degrees per second is 2 degrees a frame, a full turn in 3 seconds.
    void Update() override { transform().Rotate({0.f, degreesPerSecond * engine::Time::deltaTime(), 0.f}); }
};

// Each call makes a new material, even for a name used before. To share one between objects, keep
// the handle and pass it on, as BuildArena does with grass and earth.
MaterialHandle Lit(const char* name, const Color& color) {
    return std::make_shared<engine::Material>(name, color);
}

// The order of `materials` matters, since callers address a material by its index, as the cut
// pieces do with SetMaterialColor(1, ...).
GameObject* MeshObject(engine::Scene& scene, const char* name, const engine::MeshHandle& mesh,
                       std::vector<MaterialHandle> materials, const Vector3& position) {
    GameObject* object = GameObject::Create(name, scene);
    object->transform().SetPosition(position);
    object->AddComponent<engine::MeshFilter>()->mesh = mesh;
    object->AddComponent<engine::MeshRenderer>()->materials = std::move(materials);
    return object;
}

void BuildArena(engine::Scene& scene) {
    const MaterialHandle grass = Lit("Grass", Color(0.46f, 0.76f, 0.36f, 1.f));
    const MaterialHandle earth = Lit("Earth", Color(0.55f, 0.38f, 0.25f, 1.f));

    engine::PrimitiveDesc centre = engine::PrimitiveDesc::Of(engine::PrimitiveType::Cylinder);
    // The sectors begin at radius 1.7, which leaves a gap of 0.2 around the hub.
    centre.radius = 1.5f;
    centre.height = 0.5f;
    GameObject* hub =
        MeshObject(scene, "Hub", engine::MeshLibrary::Get(centre), {earth, grass}, {0.f, 0.f, 1.f});
    hub->SetTag("Ground");

    // Six sectors of a ring around the hub with narrow gaps between them.
    for (int i = 0; i < 6; ++i) {
        engine::PrimitiveDesc sector = engine::PrimitiveDesc::Of(engine::PrimitiveType::RingSegment);
        sector.innerRadius = 1.7f;
        sector.outerRadius = 4.2f;
        sector.angle = 56.f;
        // A sector starts every 60 degrees and spans 56, shifted by 2 to centre it in its share:
        // the first runs from 2 to 58 and the next starts at 62, so the gaps are 4 degrees wide.
        // Changing the number of sectors means changing the 60 and the 56 with it.
        sector.startAngle = 60.f * i + 2.f;
        sector.height = 0.5f;
        // The sectors are all placed at the hub's centre; only their start angles set them apart.
        GameObject* platform = MeshObject(scene, ("Platform" + std::to_string(i)).c_str(),
                                          engine::MeshLibrary::Get(sector), {earth, grass}, {0.f, 0.f, 1.f});
        platform->SetTag("Ground");
    }
}

void BuildCharacters(engine::Scene& scene) {
    const engine::MeshHandle capsule = engine::MeshLibrary::Get("capsule");
    GameObject* standing = MeshObject(scene, "Standing", capsule,
                                      {Lit("Blue", Color(0.2f, 0.45f, 0.95f, 1.f))}, {-2.4f, 1.25f, 0.2f});
    standing->transform().SetLocalScale(Vector3(0.8f));
    standing->AddComponent<engine::BlobShadow>()->radius = 0.55f;

    // Placed 1.35 higher than the standing capsule, to show a blob shadow below a body in the air.
    // Nothing here moves it, so it hangs there.
    GameObject* jumping = MeshObject(scene, "Jumping", capsule,
                                     {Lit("Violet", Color(0.6f, 0.3f, 0.95f, 1.f))}, {2.2f, 2.6f, 2.6f});
    jumping->transform().SetLocalScale(Vector3(0.8f));
    jumping->AddComponent<engine::BlobShadow>()->radius = 0.55f;
}

void BuildHazardsAndPieces(engine::Scene& scene) {
    engine::PrimitiveDesc bladeShape;
    bladeShape.size = Vector3(3.2f, 0.12f, 0.35f);
    GameObject* blade = MeshObject(scene, "Blade", engine::MeshLibrary::Get(bladeShape),
                                   {Lit("Steel", Color(0.78f, 0.8f, 0.84f, 1.f))}, {-1.6f, 0.55f, 3.4f});
    blade->AddComponent<DemoSpinner>();

    // Cut pieces share one material; each colours its own cut face (material 1).
    const MaterialHandle skin = Lit("Skin", Color(0.95f, 0.75f, 0.6f, 1.f));
    engine::PrimitiveDesc pieceShape = engine::PrimitiveDesc::Of(engine::PrimitiveType::Cylinder);
    pieceShape.radius = 0.28f;
    pieceShape.height = 0.3f;
    const Color cuts[] = {{0.95f, 0.15f, 0.55f, 1.f}, {0.2f, 0.85f, 0.9f, 1.f}, {1.f, 0.5f, 0.1f, 1.f}};
    for (int i = 0; i < 3; ++i) {
        // The pieces stand in a row at x = -0.9, 0 and 0.9. Both material slots hold the same skin
        // until the cut colour is set below.
        GameObject* piece = MeshObject(scene, "Piece", engine::MeshLibrary::Get(pieceShape), {skin, skin},
                                       {-0.9f + 0.9f * i, 0.42f, -0.9f});
        // Tilts the three pieces by -25, 0 and 25 degrees about x, so their faces are seen from
        // different sides.
        piece->transform().SetEulerAngles({25.f * (i - 1), 0.f, 15.f});
        // The colour is set on this piece's renderer, not on the material: skin is shared, so
        // changing it there would recolour all three pieces.
        piece->GetComponent<engine::MeshRenderer>()->SetMaterialColor(1, cuts[i]);
    }
}

void BuildBurst(engine::Scene& scene) {
    GameObject* burst = GameObject::Create("Burst", scene);
    burst->transform().SetPosition({2.3f, 2.2f, 0.6f});
    auto* particles = burst->AddComponent<engine::ParticleSystem>();
    // With no loop and a rate of zero, the burst of 90 at time 0 is all that this system emits.
    particles->loop = false;
    particles->duration = 1.f;
    particles->rateOverTime = 0.f;
    particles->bursts = {{0.f, 90}};
    // Particles outlive the one-second duration: the last of them go after at most 3.5 seconds,
    // fading to clear white on the way.
    particles->startLifetime = {2.5f, 3.5f};
    particles->startSpeed = {0.8f, 1.8f};
    particles->startSize = {0.22f, 0.34f};
    particles->startColor = Color(1.f, 0.95f, 0.2f, 1.f);
    particles->gravityModifier = 0.05f;
    particles->shape = engine::ParticleShape::Sphere;
    particles->shapeRadius = 0.3f;
    particles->colorOverLifetimeEnd = Color(1.f, 1.f, 1.f, 0.f);
    // A fixed seed, so that the burst comes out the same in each run.
    particles->randomSeed = 7;
    auto* renderer = burst->AddComponent<engine::ParticleSystemRenderer>();
    renderer->materials = {engine::MaterialLibrary::Load("materials/Particle").value};
}

} // namespace

namespace {

// The game's sound controller with its music and effects sources: the background tune starts with
// the scene and the button clicks.
void BuildSound(engine::Scene& scene) {
    GameObject* object = GameObject::Create("SoundController", scene);
    // Inactive until the sources are set up and handed to the controller, so that it does not
    // start without them. SetActive(true) therefore has to stay last.
    object->SetActive(false);
    auto* music = object->AddComponent<engine::AudioSource>();
    music->playOnAwake = false;
    music->loop = true;
    music->stream = true;
    music->volume = 0.6f;
    auto* sfx = object->AddComponent<engine::AudioSource>();
    sfx->playOnAwake = false;
    auto* controller = object->AddComponent<tarvix::common::SoundController>();
    controller->music = music;
    controller->sfx = sfx;
    object->SetActive(true);
}

} // namespace

void BuildDemoScene(engine::Scene& scene) {
    // Used for both the fog and the camera's background, so that distant things fade into the
    // colour behind them.
    const Color fog(0.7f, 0.8f, 0.9f, 1.f);
    // These settings are static and do not belong to the scene, so they stay in force until other
    // code changes them.
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogMode = engine::FogMode::Linear;
    engine::RenderSettings::fogColor = fog;
    // Linear fog grows evenly between the two distances: none at 10, half at 25, full at 40. The
    // camera is about 10.4 from the point it looks at, so the arena's middle stays almost clear
    // while the far water vanishes.
    engine::RenderSettings::fogStartDistance = 10.f;
    engine::RenderSettings::fogEndDistance = 40.f;
    auto sky = std::make_shared<engine::Material>("DemoSky", Color(0.2f, 0.42f, 0.86f, 1.f),
                                                  engine::ShaderKind::Sky);
    sky->secondaryColor = Color(0.9f, 0.93f, 0.98f, 1.f);
    engine::RenderSettings::skybox = sky;

    GameObject* camera = GameObject::Create("Main Camera", scene);
    camera->SetTag("MainCamera");
    camera->transform().SetPosition({0.f, 4.f, -9.f});
    // Needs the position set first, as the direction is worked out from it.
    camera->transform().LookAt(Vector3(0.f, 1.f, 1.f));
    auto* view = camera->AddComponent<engine::Camera>();
    view->backgroundColor = fog;
    // The sea reaches 300 units each way, so its farthest corner is about 431 from the camera,
    // well inside this distance.
    view->farClipPlane = 800.f;

    GameObject* sun = GameObject::Create("Sun", scene);
    sun->transform().SetEulerAngles({50.f, 30.f, 0.f});
    sun->AddComponent<engine::Light>();

    engine::PrimitiveDesc sea = engine::PrimitiveDesc::Of(engine::PrimitiveType::Plane);
    sea.size = Vector3(600.f, 0.f, 600.f);
    sea.subdivisions = 150;
    MeshObject(scene, "Water", engine::MeshLibrary::Get(sea),
               {engine::MaterialLibrary::Load("materials/Water").value}, {0.f, -0.35f, 0.f})
        ->SetTag("Water");

    BuildArena(scene);
    MeshObject(scene, "Lit Box", engine::MeshLibrary::Get("box"), {Lit("Red", Color(0.9f, 0.25f, 0.2f, 1.f))},
               {0.f, 1.f, 1.f})
        ->transform()
        .SetLocalScale(Vector3(1.5f));
    BuildCharacters(scene);
    BuildHazardsAndPieces(scene);
    BuildBurst(scene);
    BuildSound(scene);
    BuildDemoUi(scene);
}

namespace {

// Anchors are fractions of the parent's rectangle. Where the two anchors meet on an axis, `size`
// is the size itself; where they span the parent, it is added to that span, so a negative value
// makes an inset.
engine::RectTransform* UiRect(GameObject* parent, const char* name, engine::Vector2 anchorMin,
                              engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 position,
                              engine::Vector2 size) {
    GameObject* o = GameObject::Create(name, &parent->transform());
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->pivot = pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

// Fills the parent but for 24 units of width, which leaves a margin of 12 on either side.
engine::Text* UiLabel(GameObject* parent, const char* name, const char* text, float size,
                      engine::TextAnchor align) {
    engine::RectTransform* rect =
        UiRect(parent, name, {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {-24.f, 0.f});
    auto* label = rect->gameObject().AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = align;
    // Keeps the text from catching clicks meant for the button beneath it.
    label->raycastTarget = false;
    return label;
}

} // namespace

// A panel in the top-left corner, clear of what the render checks look at: a title, a button and
// a list scrolled halfway. Canvas units on a 1080 × 1920 design (half that in pixels by default).
void BuildDemoUi(engine::Scene& scene) {
    using engine::TextAnchor;
    using engine::Vector2;
    GameObject* root = GameObject::Create("Demo UI", scene);
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasScaler>();

    // Anchor and pivot are both the top-left corner, so the panel begins 24 units from the left
    // edge and 32 below the top.
    engine::RectTransform* panel =
        UiRect(root, "Panel", {0.f, 1.f}, {0.f, 1.f}, {0.f, 1.f}, {24.f, -32.f}, {500.f, 500.f});
    auto* panelImage = panel->gameObject().AddComponent<engine::Image>();
    panelImage->sprite = engine::Sprite::Load("sprites/panel_plain");
    panelImage->type = engine::Image::Type::Sliced;
    panelImage->color = Color(0.11f, 0.13f, 0.2f, 0.92f);

    // Measured from the panel's top, the title takes 16 to 86, the button 100 to 196 and the list
    // 230 to 480, out of a height of 500. Keep these apart when changing one.
    engine::RectTransform* title =
        UiRect(&panel->gameObject(), "Title", {0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, -16.f}, {0.f, 70.f});
    UiLabel(&title->gameObject(), "Label", "Floatfall <size=30>UI</size>", 52.f, TextAnchor::MiddleCenter)
        ->color = Color(1.f, 1.f, 1.f, 1.f);

    engine::RectTransform* play = UiRect(&panel->gameObject(), "Play", {0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 1.f},
                                         {0.f, -100.f}, {300.f, 96.f});
    auto* playImage = play->gameObject().AddComponent<engine::Image>();
    playImage->sprite = engine::Sprite::Load("sprites/panel_plain");
    playImage->type = engine::Image::Type::Sliced;
    playImage->color = Color(0.2f, 0.75f, 0.3f, 1.f);
    // The listener captures nothing and asks for the sound manager at each click, so it does not
    // depend on this function's locals.
    play->gameObject().AddComponent<engine::Button>()->onClick.AddListener(
        [] { tarvix::common::SoundManager::Instance().PlaySoundButtonClick(); });
    UiLabel(&play->gameObject(), "Label", "PLAY", 44.f, TextAnchor::MiddleCenter)->color =
        Color(1.f, 1.f, 1.f, 1.f);

    engine::RectTransform* view = UiRect(&panel->gameObject(), "List", {0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f},
                                         {0.f, 20.f}, {-40.f, 250.f});
    view->gameObject().AddComponent<engine::Image>()->color = Color(0.f, 0.f, 0.f, 0.35f);
    // Cuts off the rows that lie outside the list's window.
    view->gameObject().AddComponent<engine::RectMask2D>();
    auto* scroll = view->gameObject().AddComponent<engine::ScrollRect>();
    // Starts with no height of its own; the size fitter below gives it the height of its rows.
    // With the pivot at the top it grows downwards.
    engine::RectTransform* content =
        UiRect(&view->gameObject(), "Content", {0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, 0.f}, {0.f, 0.f});
    auto* column = content->gameObject().AddComponent<engine::VerticalLayoutGroup>();
    column->childControlWidth = column->childControlHeight = column->childForceExpandWidth = true;
    column->spacing = 6.f;
    column->padding = {8, 8, 8, 8};
    content->gameObject().AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    static const char* rows[] = {"Row 1", "Row 2", "Row 3", "Row 4", "Row 5", "Row 6", "Row 7", "Row 8"};
    for (int i = 0; i < 8; ++i) {
        // Zero size and position will do, because the layout group places the rows: width from the
        // column, height from the preferred 64.
        engine::RectTransform* row = UiRect(&content->gameObject(), "Row", {0.f, 1.f}, {0.f, 1.f},
                                            {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
        row->gameObject().AddComponent<engine::LayoutElement>()->preferredHeight = 64.f;
        auto* rowImage = row->gameObject().AddComponent<engine::Image>();
        rowImage->color = i % 2 == 0 ? Color(0.25f, 0.45f, 0.85f, 1.f) : Color(0.35f, 0.55f, 0.95f, 1.f);
        UiLabel(&row->gameObject(), "Label", rows[i], 36.f, TextAnchor::MiddleLeft);
    }
    // The offset set next comes to 160. It is worked out by hand, so a change to the number of
    // rows, their height, the spacing or the padding has to be carried over to it.
    scroll->content = content;
    // Halfway down: 8 rows of 64 with 6 between and 8 above and below make 570, of which 250 show.
    content->anchoredPosition = Vector2(0.f, (570.f - 250.f) * 0.5f);
}

} // namespace floatfall
