#include "engine/render/SceneRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GpuMeshes.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Window.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>

namespace engine {

namespace {

constexpr int SpriteFloats = 9; // position 3, uv 2, colour 4

struct RendererState {
    bool ready = false;
    bool failed = false;
    GlProgram mesh;
    GlProgram sky;
    GlProgram sprite;
    GLuint skyVao = 0;
    GLuint spriteVao = 0;
    GLuint spriteVbo = 0;
    RenderQueue queue;
    std::vector<float> instances;
    std::vector<float> sprites;
    std::vector<Camera*> cameras;
    std::vector<std::pair<float, ParticleSystemRenderer*>> effects;
    RenderStats stats;
};

RendererState& State() {
    static RendererState state;
    return state;
}

bool EnsureGpu(RendererState& s) {
    if (s.ready) return true;
    if (s.failed) return false;
    if (!s.mesh.Build("mesh", shaders::MeshVertex, shaders::MeshFragment) ||
        !s.sky.Build("sky", shaders::SkyVertex, shaders::SkyFragment) ||
        !s.sprite.Build("sprite", shaders::SpriteVertex, shaders::SpriteFragment)) {
        // Logged by Build; drawing stays off rather than failing every frame.
        s.failed = true;
        return false;
    }
    glGenVertexArrays(1, &s.skyVao);
    glGenVertexArrays(1, &s.spriteVao);
    glGenBuffers(1, &s.spriteVbo);
    glBindVertexArray(s.spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.spriteVbo);
    constexpr GLsizei stride = SpriteFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    s.ready = true;
    return true;
}

void SetFog(GlProgram& program, const Camera& camera) {
    const bool fog = RenderSettings::fog && !camera.overUserInterface;
    program.Set("uFogMode", fog ? static_cast<int>(RenderSettings::fogMode) : -1);
    program.Set("uFogColor", Vector3(RenderSettings::fogColor));
    program.Set("uFogStart", RenderSettings::fogStartDistance);
    program.Set("uFogEnd", RenderSettings::fogEndDistance);
    program.Set("uFogDensity", RenderSettings::fogDensity);
}

void DrawSky(RendererState& s, const Camera& camera, const Matrix4& view, const Matrix4& projection) {
    const Material* sky = RenderSettings::skybox.get();
    if (!sky) return;
    // Drawn after the opaque meshes at the far plane, so only the pixels they left empty (depth
    // still cleared to 1) run the sky's shader.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    s.sky.Use();
    s.sky.Set("uInverseViewProjection", glm::inverse(projection * view));
    s.sky.Set("uOrthographic", camera.orthographic ? 1 : 0);
    s.sky.Set("uTopColor", sky->color);
    s.sky.Set("uHorizonColor", sky->secondaryColor);
    glBindVertexArray(s.skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++s.stats.drawCalls;
    ++s.stats.triangles;
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void AppendInstance(std::vector<float>& out, const DrawItem& item) {
    const float* m = &item.model[0][0];
    out.insert(out.end(), m, m + 16);
    const glm::mat3 normal = glm::inverseTranspose(glm::mat3(item.model));
    const float* n = &normal[0][0];
    out.insert(out.end(), n, n + 9);
    const Color& c = item.material->color;
    out.insert(out.end(), {c.r, c.g, c.b, c.a});
}

void DrawBatches(RendererState& s, const std::vector<DrawBatch>& batches) {
    const auto& items = s.queue.items();
    for (const DrawBatch& batch : batches) {
        s.instances.clear();
        for (int i = batch.first; i < batch.first + batch.count; ++i)
            AppendInstance(s.instances, items[i]);
        const Material& material = *batch.material;
        s.mesh.Set("uUnlit", material.shader == ShaderKind::Unlit ? 1 : 0);
        const bool water = material.shader == ShaderKind::Water;
        s.mesh.Set("uWater", water ? 1 : 0);
        if (water) {
            s.mesh.Set("uBandColor", material.secondaryColor);
            s.mesh.Set("uWaveHeight", material.waveHeight);
            s.mesh.Set("uWaveSpeed", material.waveSpeed);
        }
        const GLuint vao = GpuMeshes::VertexArray(*batch.mesh);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, GpuMeshes::InstanceBuffer());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instances.size() * sizeof(float)),
                     s.instances.data(), GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(static_cast<std::size_t>(batch.indexStart) * 4),
                                batch.count);
        ++s.stats.drawCalls;
        s.stats.triangles += static_cast<int>(batch.indexCount / 3) * batch.count;
        s.stats.meshesDrawn += batch.count;
    }
}

void AppendSprite(std::vector<float>& out, const Vector3& centre, const Vector3& right, const Vector3& up,
                  const Color& color) {
    const Vector3 corners[4] = {centre - right - up, centre + right - up, centre + right + up,
                                centre - right + up};
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k : {0, 1, 2, 0, 2, 3})
        out.insert(out.end(), {corners[k].x, corners[k].y, corners[k].z, uvs[k].x, uvs[k].y, color.r, color.g,
                               color.b, color.a});
}

void FlushSprites(RendererState& s, float softness) {
    if (s.sprites.empty()) return;
    s.sprite.Set("uSoftness", softness);
    glBindVertexArray(s.spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.spriteVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.sprites.size() * sizeof(float)), s.sprites.data(),
                 GL_STREAM_DRAW);
    const auto vertices = static_cast<GLsizei>(s.sprites.size() / SpriteFloats);
    glDrawArrays(GL_TRIANGLES, 0, vertices);
    ++s.stats.drawCalls;
    s.stats.triangles += vertices / 3;
    s.sprites.clear();
}

void DrawShadows(RendererState& s, const Camera& camera) {
    s.sprites.clear();
    for (const BlobShadow* shadow : RenderWorld::blobShadows()) {
        if (!camera.DrawsLayer(shadow->gameObject().layer())) continue;
        BlobShadow::Placement placement;
        if (!shadow->FindPlacement(placement)) continue;
        const Vector3 n = placement.normal;
        const Vector3 helper = std::abs(n.z) < 0.9f ? Vec3::forward : Vec3::right;
        const Vector3 right = Normalized(glm::cross(helper, n)) * shadow->radius;
        const Vector3 up = Normalized(glm::cross(n, right)) * shadow->radius;
        AppendSprite(s.sprites, placement.point + n * 0.02f, right, up,
                     Color(0.f, 0.f, 0.f, placement.opacity));
        ++s.stats.shadows;
    }
    FlushSprites(s, 1.f);
}

void DrawParticles(RendererState& s, const Camera& camera, const Matrix4& view) {
    s.effects.clear();
    for (ParticleSystemRenderer* renderer : RenderWorld::particleRenderers()) {
        const ParticleSystem* system = renderer->particleSystem();
        if (!system || system->particleCount() == 0 || !camera.DrawsLayer(renderer->gameObject().layer()))
            continue;
        const float depth = (view * Vector4(renderer->transform().position(), 1.f)).z;
        s.effects.emplace_back(depth, renderer);
    }
    std::sort(s.effects.begin(), s.effects.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    const Vector3 right = camera.transform().right();
    const Vector3 up = camera.transform().up();
    for (const auto& [depth, renderer] : s.effects) {
        const ParticleSystem& system = *renderer->particleSystem();
        const Color tint = renderer->sharedMaterial(0).color;
        for (const ParticleSystem::Particle& p : system.particles()) {
            const float half = system.CurrentSize(p) * 0.5f;
            AppendSprite(s.sprites, system.WorldPosition(p), right * half, up * half,
                         system.CurrentColor(p) * tint);
        }
        s.stats.particles += system.particleCount();
        FlushSprites(s, std::clamp(renderer->softness, 0.01f, 1.f));
    }
}

void RenderCamera(RendererState& s, const Camera& camera) {
    const Matrix4 view = camera.worldToCameraMatrix();
    const Matrix4 projection = camera.projectionMatrix();
    if (camera.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    } else {
        const Color& c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    s.queue.Build(camera);
    s.stats.meshesCulled += s.queue.culledCount();
    const Light* light = Light::main();
    const Vector3 lightDirection = light ? light->direction() : Light::defaultDirection();
    const Vector3 lightColor = light ? Vector3(light->color) * light->intensity : Vector3(1.f, 0.97f, 0.92f);

    s.mesh.Use();
    s.mesh.Set("uView", view);
    s.mesh.Set("uProjection", projection);
    s.mesh.Set("uTime", Time::time());
    s.mesh.Set("uLightDirection", lightDirection);
    s.mesh.Set("uLightColor", lightColor);
    s.mesh.Set("uAmbient", Vector3(RenderSettings::ambientLight));
    SetFog(s.mesh, camera);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawBatches(s, s.queue.opaqueBatches());
    if (camera.clearFlags == CameraClearFlags::Skybox) DrawSky(s, camera, view, projection);

    glEnable(GL_BLEND);
    // Alpha accumulates toward 1 so the frame stays opaque where it is read back.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    s.sprite.Use();
    s.sprite.Set("uView", view);
    s.sprite.Set("uProjection", projection);
    SetFog(s.sprite, camera);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.f, -1.f);
    DrawShadows(s, camera);
    glDisable(GL_POLYGON_OFFSET_FILL);

    glEnable(GL_CULL_FACE);
    s.mesh.Use();
    DrawBatches(s, s.queue.transparentBatches());

    glDisable(GL_CULL_FACE);
    s.sprite.Use();
    DrawParticles(s, camera, view);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

/// Sets the GL state every camera pass starts from.
void BeginPass(const Window& window) {
    glViewport(0, 0, window.drawableWidth(), window.drawableHeight());
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes wind so that cross(b - a, c - a) points outward; seen through a left-handed view
    // that is clockwise on screen.
    glFrontFace(GL_CW);
}

/// The enabled cameras of one pass (over the user interface or under it), in ascending depth.
void GatherCameras(RendererState& s, bool overUserInterface) {
    s.cameras.clear();
    for (Camera* camera : RenderWorld::cameras())
        if (camera->overUserInterface == overUserInterface) s.cameras.push_back(camera);
    std::stable_sort(s.cameras.begin(), s.cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

class SceneRenderSystem final : public EngineSystem {
public:
    void Render() override {
        RendererState& s = State();
        s.stats = RenderStats{};
        Window* window = Window::Current();
        if (!window || !EnsureGpu(s)) return;
        BeginPass(*window);
        GatherCameras(s, false);
        if (s.cameras.empty()) {
            glClearColor(0.f, 0.f, 0.f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        for (const Camera* camera : s.cameras)
            RenderCamera(s, *camera);
        glBindVertexArray(0);
    }
    void OnReset() override { State().stats = RenderStats{}; }
};

SceneRenderSystem sceneRenderSystem;

} // namespace

void SceneRenderer::Install() {
    Engine::AddSystem(&sceneRenderSystem, Order);
}

void SceneRenderer::ReleaseGpu() {
    RendererState& s = State();
    if (s.ready) {
        s.mesh.Release();
        s.sky.Release();
        s.sprite.Release();
        glDeleteVertexArrays(1, &s.skyVao);
        glDeleteVertexArrays(1, &s.spriteVao);
        glDeleteBuffers(1, &s.spriteVbo);
        s.skyVao = s.spriteVao = s.spriteVbo = 0;
    }
    s.ready = false;
    s.failed = false;
    GpuMeshes::ReleaseAll();
}

bool SceneRenderer::hasCamerasOverUserInterface() {
    const std::vector<Camera*>& cameras = RenderWorld::cameras();
    return std::any_of(cameras.begin(), cameras.end(), [](const Camera* c) { return c->overUserInterface; });
}

void SceneRenderer::RenderOverUserInterface() {
    RendererState& s = State();
    Window* window = Window::Current();
    if (!window || !s.ready) return;
    GatherCameras(s, true);
    BeginPass(*window);
    for (const Camera* camera : s.cameras)
        RenderCamera(s, *camera);
    glBindVertexArray(0);
}

const RenderStats& SceneRenderer::lastFrame() {
    return State().stats;
}

} // namespace engine
