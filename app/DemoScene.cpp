#include "app/DemoScene.h"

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
    void Update() override { transform().Rotate({0.f, degreesPerSecond * engine::Time::deltaTime(), 0.f}); }
};

MaterialHandle Lit(const char* name, const Color& color) {
    return std::make_shared<engine::Material>(name, color);
}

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
        sector.startAngle = 60.f * i + 2.f;
        sector.height = 0.5f;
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
        GameObject* piece = MeshObject(scene, "Piece", engine::MeshLibrary::Get(pieceShape), {skin, skin},
                                       {-0.9f + 0.9f * i, 0.42f, -0.9f});
        piece->transform().SetEulerAngles({25.f * (i - 1), 0.f, 15.f});
        piece->GetComponent<engine::MeshRenderer>()->SetMaterialColor(1, cuts[i]);
    }
}

void BuildBurst(engine::Scene& scene) {
    GameObject* burst = GameObject::Create("Burst", scene);
    burst->transform().SetPosition({2.3f, 2.2f, 0.6f});
    auto* particles = burst->AddComponent<engine::ParticleSystem>();
    particles->loop = false;
    particles->duration = 1.f;
    particles->rateOverTime = 0.f;
    particles->bursts = {{0.f, 90}};
    particles->startLifetime = {2.5f, 3.5f};
    particles->startSpeed = {0.8f, 1.8f};
    particles->startSize = {0.22f, 0.34f};
    particles->startColor = Color(1.f, 0.95f, 0.2f, 1.f);
    particles->gravityModifier = 0.05f;
    particles->shape = engine::ParticleShape::Sphere;
    particles->shapeRadius = 0.3f;
    particles->colorOverLifetimeEnd = Color(1.f, 1.f, 1.f, 0.f);
    particles->randomSeed = 7;
    auto* renderer = burst->AddComponent<engine::ParticleSystemRenderer>();
    renderer->materials = {engine::MaterialLibrary::Load("materials/Particle").material};
}

} // namespace

void BuildDemoScene(engine::Scene& scene) {
    const Color fog(0.7f, 0.8f, 0.9f, 1.f);
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogMode = engine::FogMode::Linear;
    engine::RenderSettings::fogColor = fog;
    engine::RenderSettings::fogStartDistance = 10.f;
    engine::RenderSettings::fogEndDistance = 40.f;
    auto sky = std::make_shared<engine::Material>("DemoSky", Color(0.2f, 0.42f, 0.86f, 1.f),
                                                  engine::ShaderKind::Sky);
    sky->secondaryColor = Color(0.9f, 0.93f, 0.98f, 1.f);
    engine::RenderSettings::skybox = sky;

    GameObject* camera = GameObject::Create("Main Camera", scene);
    camera->SetTag("MainCamera");
    camera->transform().SetPosition({0.f, 4.f, -9.f});
    camera->transform().LookAt(Vector3(0.f, 1.f, 1.f));
    auto* view = camera->AddComponent<engine::Camera>();
    view->backgroundColor = fog;
    view->farClipPlane = 800.f;

    GameObject* sun = GameObject::Create("Sun", scene);
    sun->transform().SetEulerAngles({50.f, 30.f, 0.f});
    sun->AddComponent<engine::Light>();

    engine::PrimitiveDesc sea = engine::PrimitiveDesc::Of(engine::PrimitiveType::Plane);
    sea.size = Vector3(600.f, 0.f, 600.f);
    sea.subdivisions = 150;
    MeshObject(scene, "Water", engine::MeshLibrary::Get(sea),
               {engine::MaterialLibrary::Load("materials/Water").material}, {0.f, -0.35f, 0.f})
        ->SetTag("Water");

    BuildArena(scene);
    MeshObject(scene, "Lit Box", engine::MeshLibrary::Get("box"), {Lit("Red", Color(0.9f, 0.25f, 0.2f, 1.f))},
               {0.f, 1.f, 1.f})
        ->transform()
        .SetLocalScale(Vector3(1.5f));
    BuildCharacters(scene);
    BuildHazardsAndPieces(scene);
    BuildBurst(scene);
    BuildDemoUi(scene);
}

void BuildDemoUi(engine::Scene&) {
    // The UI module adds its panel here; the 3D demo stands on its own without it.
}

} // namespace floatfall
