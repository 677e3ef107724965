/*
 * Turns the cameras' views into GL draw calls once a frame, keeping its state in one shared
 * RendererState. Render either shows a held picture again or picks the window or the offscreen
 * target and runs RenderCamera for each camera. RenderCamera builds the queue, advances the pass
 * number and fills the pass uniforms; UseMesh and UseSprite then compile variants on demand and
 * upload those uniforms once per pass. Shadows and particles share one CPU vertex list, which
 * FlushSprites draws and empties. EnsureGpu must have succeeded before a camera draws, and
 * ReleaseGpu puts the state back so that it can run again.
 */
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
#include "engine/render/RenderOmissions.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderScale.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SceneTarget.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Window.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace engine {

namespace {

constexpr int SpriteFloats = 9; // position 3, uv 2, colour 4
constexpr int FogVariants = 4;  // off, linear, exponential, exponential squared
constexpr int MeshKinds = 3;    // lit, unlit, water

/// One compiled variant of the mesh or sprite shader, made the first time a pass needs it.
struct Variant {
    GlProgram program;
    bool failed = false;
    int pass = -1; // the camera pass whose uniforms it holds
};

/// What a camera pass sets on every variant it draws with.
struct PassUniforms {
    Matrix4 view{1.f};
    Matrix4 projection{1.f};
    Vector3 lightDirection{0.f};
    Vector3 lightColor{0.f};
};

// The vectors are members so that clearing them keeps their capacity and later frames need not
// allocate again. The GL names are valid only while `ready` is true.
struct RendererState {
    bool ready = false;
    bool failed = false;
    std::array<Variant, MeshKinds * FogVariants> meshVariants;
    std::array<Variant, FogVariants> spriteVariants;
    GlProgram sky;
    // Advanced by each RenderCamera call and compared with Variant::pass, so a variant's uniforms
    // are refreshed when it is first used in a new pass.
    int pass = 0;
    int fogVariant = 0;
    PassUniforms uniforms;
    GlProgram* sprite = nullptr; // the sprite variant of the current pass
    GLuint skyVao = 0;
    GLuint spriteVao = 0;
    GLuint spriteVbo = 0;
    RenderQueue queue;
    std::vector<float> instances;
    std::vector<float> sprites;
    std::vector<Camera*> cameras;
    // View-space depth first, so that DrawParticles can sort on it.
    std::vector<std::pair<float, ParticleSystemRenderer*>> effects;
    RenderStats stats;
    SceneTarget target;
    std::vector<const void*> holders;
    /// The target holds the held picture, drawn for a window of this size.
    bool heldValid = false;
    int heldWidth = 0;
    int heldHeight = 0;
};

// The state is built on the first call and shared by the frame system and the static SceneRenderer
// functions.
RendererState& SceneState() {
    static RendererState state;
    return state;
}

std::vector<Variant*> AllVariants(RendererState& s) {
    std::vector<Variant*> all;
    for (Variant& v : s.meshVariants)
        all.push_back(&v);
    for (Variant& v : s.spriteVariants)
        all.push_back(&v);
    return all;
}

/// The source with the variant's defines right after its "#version" line.
std::string WithDefines(const char* source, const std::string& defines) {
    std::string text(source);
    // GLSL wants "#version" ahead of everything but comments and blank space, so the defines
    // cannot simply be put in front of the source.
    text.insert(text.find('\n') + 1, defines);
    return text;
}

/// The kind's name for RenderOmissions.
const char* KindName(ShaderKind kind) {
    if (kind == ShaderKind::Unlit) return "unlit";
    return kind == ShaderKind::Water ? "water" : "lit";
}

// The number picks the row in meshVariants and must agree with MeshDefines, which turns 1 into
// UNLIT and 2 into WATER. A kind that is neither is drawn as lit.
int MeshKindIndex(ShaderKind kind) {
    if (kind == ShaderKind::Unlit) return 1;
    return kind == ShaderKind::Water ? 2 : 0;
}

/// Compiles the variant on first use; a variant that does not compile is logged once and skipped.
bool EnsureVariant(Variant& v, const char* name, const char* vertex, const char* fragment,
                   const std::string& defines) {
    if (v.program.ready()) return true;
    if (v.failed) return false;
    v.failed =
        !v.program.Build(name, WithDefines(vertex, defines).c_str(), WithDefines(fragment, defines).c_str());
    return !v.failed;
}

/// The fog variant a camera draws with: the scene's fog mode, or 0 (none) when the scene has no fog
/// or the camera draws none (one over the user interface).
int FogVariant(bool cameraDrawsFog) {
    return cameraDrawsFog && RenderSettings::fog ? static_cast<int>(RenderSettings::fogMode) + 1 : 0;
}

// Shifts the variant to the shader's numbering: variant 0 gives FOG_MODE -1 (off) and variant 3
// gives FOG_MODE 2.
std::string FogDefine(int fogVariant) {
    return "#define FOG_MODE " + std::to_string(fogVariant - 1) + "\n";
}

// Kind 2 with fog variant 1 gives FOG_MODE 0, WATER 1 and UNLIT 0. Both flags are always defined,
// because the shaders test their values with #if.
std::string MeshDefines(int kind, int fogVariant) {
    return FogDefine(fogVariant) + "#define WATER " + (kind == 2 ? "1" : "0") + "\n#define UNLIT " +
           (kind == 1 ? "1" : "0") + "\n";
}

void SetFog(GlProgram& program) {
    program.Set("uFogColor", Vector3(RenderSettings::fogColor));
    program.Set("uFogStart", RenderSettings::fogStartDistance);
    program.Set("uFogEnd", RenderSettings::fogEndDistance);
    program.Set("uFogDensity", RenderSettings::fogDensity);
}

/// Binds the mesh variant for the material's kind in the current pass, null if it cannot compile.
GlProgram* UseMesh(RendererState& s, ShaderKind kind) {
    const int k = MeshKindIndex(kind);
    // Kinds are rows of four fog variants: water (2) with fog variant 2 is entry 2 * 4 + 2 = 10 of
    // 12.
    Variant& v = s.meshVariants[static_cast<std::size_t>(k * FogVariants + s.fogVariant)];
    // Testing ready() here first avoids building the define strings for every batch once the
    // variant is compiled.
    if (!v.program.ready() &&
        !EnsureVariant(v, "mesh", shaders::MeshVertex, shaders::MeshFragment, MeshDefines(k, s.fogVariant)))
        return nullptr;
    v.program.Use();
    // Several batches of a pass can share this program, so the values common to the pass are
    // uploaded only at its first use. Anything that differs between materials must be set by the
    // caller for each batch, as DrawBatches does for water.
    if (v.pass != s.pass) {
        v.pass = s.pass;
        v.program.Set("uView", s.uniforms.view);
        v.program.Set("uProjection", s.uniforms.projection);
        v.program.Set("uTime", Time::time());
        v.program.Set("uLightDirection", s.uniforms.lightDirection);
        v.program.Set("uLightColor", s.uniforms.lightColor);
        v.program.Set("uAmbient", Vector3(RenderSettings::ambientLight));
        SetFog(v.program);
    }
    return &v.program;
}

/// Binds the sprite variant of the current pass, null if it cannot compile.
GlProgram* UseSprite(RendererState& s) {
    // Sprites have no kinds, so the fog variant alone is the index. They are unlit, hence no light
    // or ambient uniforms below.
    Variant& v = s.spriteVariants[static_cast<std::size_t>(s.fogVariant)];
    if (!v.program.ready() &&
        !EnsureVariant(v, "sprite", shaders::SpriteVertex, shaders::SpriteFragment, FogDefine(s.fogVariant)))
        return nullptr;
    v.program.Use();
    if (v.pass != s.pass) {
        v.pass = s.pass;
        v.program.Set("uView", s.uniforms.view);
        v.program.Set("uProjection", s.uniforms.projection);
        SetFog(v.program);
    }
    return &v.program;
}

bool EnsureGpu(RendererState& s) {
    if (s.ready) return true;
    if (s.failed) return false;
    // The lit and sprite variants of the scene's fog are compiled now, so that a shader that does
    // not compile turns drawing off at once; the others follow when a pass first needs them (each
    // compiled variant holds driver memory, so none that no pass draws with).
    const int fog = FogVariant(true);
    // The lit kind is row 0, so the fog variant is also its index in meshVariants.
    if (!EnsureVariant(s.meshVariants[static_cast<std::size_t>(fog)], "mesh", shaders::MeshVertex,
                       shaders::MeshFragment, MeshDefines(0, fog)) ||
        !EnsureVariant(s.spriteVariants[static_cast<std::size_t>(fog)], "sprite", shaders::SpriteVertex,
                       shaders::SpriteFragment, FogDefine(fog)) ||
        !s.sky.Build("sky", shaders::SkyVertex, shaders::SkyFragment)) {
        // Logged by Build; drawing stays off rather than failing every frame.
        s.failed = true;
        return false;
    }
    glGenVertexArrays(1, &s.skyVao);
    glGenVertexArrays(1, &s.spriteVao);
    glGenBuffers(1, &s.spriteVbo);
    glBindVertexArray(s.spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.spriteVbo);
    // A vertex is 36 bytes: position at byte 0, uv at 12, colour at 20. This must match the order
    // AppendSprite writes and the locations in SpriteVertex. The vertex array remembers the buffer
    // bound here, so refilling that buffer later needs no new attribute setup.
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

void DrawSky(RendererState& s, const Camera& camera, const Matrix4& view, const Matrix4& projection) {
    const Material* sky = RenderSettings::skybox.get();
    if (!sky || RenderOmissions::Omits("sky")) return;
    // Drawn after the opaque meshes at the far plane, so only the pixels they left empty (depth
    // still cleared to 1) run the sky's shader.
    glDisable(GL_CULL_FACE);
    // The sky must not write depth, and its triangle runs anticlockwise on screen, which the
    // clockwise front face set in BeginPass would cull. Both states are put back at the end for
    // the passes that follow.
    glDepthMask(GL_FALSE);
    s.sky.Use();
    s.sky.Set("uInverseViewProjection", glm::inverse(projection * view));
    s.sky.Set("uOrthographic", camera.orthographic ? 1 : 0);
    s.sky.Set("uTopColor", sky->color);
    s.sky.Set("uHorizonColor", sky->secondaryColor);
    // The sky's vertex array has no attributes, since the shader makes its corners from
    // gl_VertexID, but a core profile still needs one bound to draw.
    glBindVertexArray(s.skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++s.stats.drawCalls;
    ++s.stats.triangles;
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// Writes 29 floats per instance: 16 for the model matrix, 9 for the normal matrix and 4 for the
// colour, columns first, in the order of MeshVertex's locations 3 to 10.
void AppendInstance(std::vector<float>& out, const DrawItem& item) {
    const float* m = &item.model[0][0];
    out.insert(out.end(), m, m + 16);
    // The inverse transpose keeps normals at right angles to surfaces under uneven scale: where
    // the model stretches x by 2, the normal's x is multiplied by 0.5.
    const glm::mat3 normal = glm::inverseTranspose(glm::mat3(item.model));
    const float* n = &normal[0][0];
    out.insert(out.end(), n, n + 9);
    const Color& c = item.material->color;
    out.insert(out.end(), {c.r, c.g, c.b, c.a});
}

// Draws each batch with one instanced call. A batch is a range of the queue's items sharing a mesh
// range and a material, so the batches must come from the queue's latest Build.
void DrawBatches(RendererState& s, const std::vector<DrawBatch>& batches) {
    const auto& items = s.queue.items();
    for (const DrawBatch& batch : batches) {
        const Material& material = *batch.material;
        if (RenderOmissions::Omits(KindName(material.shader))) continue;
        s.instances.clear();
        for (int i = batch.first; i < batch.first + batch.count; ++i) {
            AppendInstance(s.instances, items[i]);
            // The remainder keeps the index inside the 32 counters, whatever the layer number.
            s.stats.trianglesByLayer[static_cast<std::size_t>(items[i].layer) %
                                     s.stats.trianglesByLayer.size()] +=
                static_cast<int>(batch.indexCount / 3);
        }
        GlProgram* program = UseMesh(s, material.shader);
        if (!program) continue;
        // Set for each batch, not once per pass, because two water materials share one program and
        // may differ in these values.
        if (material.shader == ShaderKind::Water) {
            program->Set("uBandColor", material.secondaryColor);
            program->Set("uWaveHeight", material.waveHeight);
            program->Set("uWaveSpeed", material.waveSpeed);
        }
        const GLuint vao = GpuMeshes::VertexArray(*batch.mesh);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, GpuMeshes::InstanceBuffer());
        // Replaces the buffer's whole store, so the driver need not wait for the previous batch
        // that drew from it.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instances.size() * sizeof(float)),
                     s.instances.data(), GL_STREAM_DRAW);
        // The start is passed in bytes, at 4 per unsigned int index: indexStart 300 becomes offset
        // 1200.
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(static_cast<std::size_t>(batch.indexStart) * 4),
                                batch.count);
        ++s.stats.drawCalls;
        s.stats.triangles += static_cast<int>(batch.indexCount / 3) * batch.count;
        s.stats.meshesDrawn += batch.count;
    }
}

// `right` and `up` are half extents: the quad reaches that far to each side of the centre, so a
// `right` of length 0.5 makes it 1 wide. It becomes two triangles, six vertices or 54 floats.
void AppendSprite(std::vector<float>& out, const Vector3& centre, const Vector3& right, const Vector3& up,
                  const Color& color) {
    const Vector3 corners[4] = {centre - right - up, centre + right - up, centre + right + up,
                                centre - right + up};
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k : {0, 1, 2, 0, 2, 3})
        out.insert(out.end(), {corners[k].x, corners[k].y, corners[k].z, uvs[k].x, uvs[k].y, color.r, color.g,
                               color.b, color.a});
}

// Draws the collected quads in one call and empties the list. The sprite program must be the one
// in use, so UseSprite has to run after other programs were bound.
void FlushSprites(RendererState& s, float softness) {
    if (s.sprites.empty()) return;
    // The quads are dropped even when the shader is unavailable; otherwise they would pile up and
    // join a later flush.
    if (!s.sprite) {
        s.sprites.clear();
        return;
    }
    s.sprite->Set("uSoftness", softness);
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

// All shadows go out in one draw call, since they share one softness. A softness of 1 makes each
// spot fade from its centre outward.
void DrawShadows(RendererState& s, const Camera& camera) {
    s.sprites.clear();
    if (RenderOmissions::Omits("shadows")) return;
    for (const BlobShadow* shadow : RenderWorld::blobShadows()) {
        if (!camera.DrawsLayer(shadow->gameObject().layer())) continue;
        BlobShadow::Placement placement;
        if (!shadow->FindPlacement(placement)) continue;
        const Vector3 n = placement.normal;
        // The helper must not be parallel to the normal, or the cross product would be zero and
        // could not be normalised. On flat ground n.z is 0, so forward serves; a surface facing
        // along z switches to right.
        const Vector3 helper = std::abs(n.z) < 0.9f ? Vec3::forward : Vec3::right;
        const Vector3 right = Normalized(glm::cross(helper, n)) * shadow->radius;
        const Vector3 up = Normalized(glm::cross(n, right)) * shadow->radius;
        // Lifted 0.02 along the normal so that the quad does not fight with the surface for depth;
        // RenderCamera's polygon offset helps at shallow angles.
        AppendSprite(s.sprites, placement.point + n * 0.02f, right, up,
                     Color(0.f, 0.f, 0.f, placement.opacity));
        ++s.stats.shadows;
    }
    FlushSprites(s, 1.f);
}

void DrawParticles(RendererState& s, const Camera& camera, const Matrix4& view) {
    s.effects.clear();
    if (RenderOmissions::Omits("particles")) return;
    for (ParticleSystemRenderer* renderer : RenderWorld::particleRenderers()) {
        const ParticleSystem* system = renderer->particleSystem();
        if (!system || system->particleCount() == 0 || !camera.DrawsLayer(renderer->gameObject().layer()))
            continue;
        // View-space z grows away from the camera, so the descending sort below puts the farthest
        // effect first, as blending needs. The order is by effect, not by particle: effects that
        // overlap in depth are not interleaved.
        const float depth = (view * Vector4(renderer->transform().position(), 1.f)).z;
        s.effects.emplace_back(depth, renderer);
    }
    std::sort(s.effects.begin(), s.effects.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    // The quads are spanned by the camera's own axes, so they face it whatever the emitter's
    // rotation.
    const Vector3 right = camera.transform().right();
    const Vector3 up = camera.transform().up();
    for (const auto& [depth, renderer] : s.effects) {
        const ParticleSystem& system = *renderer->particleSystem();
        const Color tint = renderer->sharedMaterial(0).color;
        for (const ParticleSystem::Particle& p : system.particles()) {
            // CurrentSize is the full width, while AppendSprite takes half extents.
            const float half = system.CurrentSize(p) * 0.5f;
            AppendSprite(s.sprites, system.WorldPosition(p), right * half, up * half,
                         system.CurrentColor(p) * tint);
        }
        s.stats.particles += system.particleCount();
        // Flushed per effect, because softness is a uniform and would otherwise apply to its
        // neighbours too. The lower bound keeps the two smoothstep edges in the sprite shader
        // apart; equal edges are undefined in GLSL.
        FlushSprites(s, std::clamp(renderer->softness, 0.01f, 1.f));
    }
}

/// `pixelHeight`: of the picture the camera draws into.
void RenderCamera(RendererState& s, const Camera& camera, int pixelHeight) {
    const Matrix4 view = camera.worldToCameraMatrix();
    const Matrix4 projection = camera.projectionMatrix();
    // A depth-only camera keeps the colours already drawn and layers its picture over them. The
    // other modes also paint the background, which stays visible under Skybox when no sky material
    // is set.
    if (camera.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    } else {
        const Color& c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Rebuilt for each camera; both batch lists drawn below come from this build.
    s.queue.Build(camera, pixelHeight);
    s.stats.meshesCulled += s.queue.culledCount();
    const Light* light = Light::main();
    const Vector3 lightDirection = light ? light->direction() : Light::defaultDirection();
    // The pass number, uniforms and fog variant must be set before the first UseMesh or UseSprite,
    // which read all three.
    ++s.pass;
    s.uniforms = {view, projection, lightDirection,
                  light ? Vector3(light->color) * light->intensity : Vector3(1.f, 0.97f, 0.92f)};
    s.fogVariant = FogVariant(!camera.overUserInterface);

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Opaque meshes go first and write depth, so that the sky and the blended layers are tested
    // against them.
    DrawBatches(s, s.queue.opaqueBatches());
    if (camera.clearFlags == CameraClearFlags::Skybox) DrawSky(s, camera, view, projection);

    glEnable(GL_BLEND);
    // Alpha accumulates toward 1 so the frame stays opaque where it is read back.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces test depth but do not write it, so they never hide one another; their order
    // of drawing decides what lies on top.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Sprites may wind either way, so culling is off while they are drawn.
    s.sprite = UseSprite(s);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the shadows slightly toward the viewer in depth, so that they win over the surface
    // they lie on.
    glPolygonOffset(-1.f, -1.f);
    DrawShadows(s, camera);
    glDisable(GL_POLYGON_OFFSET_FILL);

    glEnable(GL_CULL_FACE);
    DrawBatches(s, s.queue.transparentBatches());

    glDisable(GL_CULL_FACE);
    // The transparent meshes may have bound their own programs since the shadows, so the sprite
    // program is bound again.
    s.sprite = UseSprite(s);
    DrawParticles(s, camera, view);
    glEnable(GL_CULL_FACE);
    // Depth writing must be on again for the next camera, since glClear leaves depth untouched
    // while the mask is off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

/// Sets the GL state every camera pass starts from, drawing `width` × `height` pixels.
void BeginPass(int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    // The sky lies at depth exactly 1, the cleared value, and passes only because equal depths are
    // accepted.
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
    // A stable sort keeps cameras of equal depth in RenderWorld's order, so which one draws on top
    // does not flicker between frames.
    std::stable_sort(s.cameras.begin(), s.cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

class SceneRenderSystem final : public EngineSystem {
public:
    void Render() override {
        RendererState& s = SceneState();
        Window* window = Window::Current();
        if (!window || !EnsureGpu(s)) {
            s.stats = RenderStats{};
            return;
        }
        const int width = window->drawableWidth();
        const int height = window->drawableHeight();
        const bool holding = !s.holders.empty();
        // The held picture is good only for the window size it was drawn for; after a resize the
        // scene is drawn once more. The other statistics stay those of the frame that drew it.
        if (holding && s.heldValid && s.heldWidth == width && s.heldHeight == height) {
            s.target.ShowOnWindow(width, height);
            s.stats.held = true;
            return;
        }
        s.stats = RenderStats{};
        const float scale = RenderScale::current();
        // Holding needs the offscreen buffer even at full scale, since that buffer is what is
        // shown again. If Bind fails, drawing goes to the window instead.
        const bool offscreen =
            (scale < 1.f || holding) && s.target.Bind(Scaled(width, scale), Scaled(height, scale));
        BeginPass(offscreen ? s.target.width() : width, offscreen ? s.target.height() : height);
        GatherCameras(s, false);
        if (s.cameras.empty()) {
            glClearColor(0.f, 0.f, 0.f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        for (const Camera* camera : s.cameras)
            RenderCamera(s, *camera, offscreen ? s.target.height() : height);
        glBindVertexArray(0);
        if (offscreen) {
            s.target.ShowOnWindow(width, height);
            // Taken from the real buffer height, so it includes rounding: 810 rows for a 1080-row
            // window gives 0.75.
            s.stats.scale = static_cast<float>(s.target.height()) / static_cast<float>(height);
        }
        // Only a picture drawn offscreen while something holds the scene may be reused. Without a
        // buffer this stays false and the scene is drawn every frame.
        s.heldValid = offscreen && holding;
        s.heldWidth = width;
        s.heldHeight = height;
    }
    // Dropping the holders lets the next Render draw afresh even if one of them never let go. GL
    // objects are kept.
    void OnReset() override {
        RendererState& s = SceneState();
        s.stats = RenderStats{};
        s.holders.clear();
        s.heldValid = false;
    }

private:
    static int Scaled(int pixels, float scale) {
        // Rounds to the nearest pixel, with at least 1 so that the buffer is never empty: 1081 at
        // 0.5 gives 541.
        return std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels) * scale)));
    }
};

SceneRenderSystem sceneRenderSystem;

} // namespace

void SceneRenderer::Install() {
    Engine::AddSystem(&sceneRenderSystem, Order);
}

void SceneRenderer::ReleaseGpu() {
    RendererState& s = SceneState();
    const bool live = s.ready;
    if (live) {
        s.target.Release();
        s.sky.Release();
        glDeleteVertexArrays(1, &s.skyVao);
        glDeleteVertexArrays(1, &s.spriteVao);
        glDeleteBuffers(1, &s.spriteVbo);
        s.skyVao = s.spriteVao = s.spriteVbo = 0;
    }
    // A rebuilt program starts without uniform values, so `pass` goes back to -1 to force an
    // upload at its first use. Clearing `failed` lets a new context try the compile again.
    for (Variant* v : AllVariants(s)) {
        if (live) v->program.Release();
        v->pass = -1;
        v->failed = false;
    }
    s.sprite = nullptr;
    s.heldValid = false;
    s.ready = false;
    s.failed = false;
    GpuMeshes::ReleaseAll();
}

bool SceneRenderer::hasCamerasOverUserInterface() {
    const std::vector<Camera*>& cameras = RenderWorld::cameras();
    return std::any_of(cameras.begin(), cameras.end(), [](const Camera* c) { return c->overUserInterface; });
}

void SceneRenderer::RenderOverUserInterface() {
    RendererState& s = SceneState();
    Window* window = Window::Current();
    // Compiles nothing itself: until Render has prepared the GPU objects, this draws nothing.
    if (!window || !s.ready) return;
    GatherCameras(s, true);
    // Sets the viewport and depth state anew, because the user interface may have changed them
    // since the scene was drawn.
    BeginPass(window->drawableWidth(), window->drawableHeight());
    for (const Camera* camera : s.cameras)
        RenderCamera(s, *camera, window->drawableHeight());
    glBindVertexArray(0);
}

void SceneRenderer::HoldScene(const void* holder, bool hold) {
    std::vector<const void*>& holders = SceneState().holders;
    const auto found = std::find(holders.begin(), holders.end(), holder);
    if (hold && found == holders.end()) holders.push_back(holder);
    if (!hold && found != holders.end()) holders.erase(found);
    // Letting go of the last hold discards the picture, so a later hold starts from a new one.
    // While another holder remains, the picture stays.
    if (holders.empty()) SceneState().heldValid = false;
}

bool SceneRenderer::sceneHeld() {
    return !SceneState().holders.empty();
}

const RenderStats& SceneRenderer::lastFrame() {
    return SceneState().stats;
}

} // namespace engine
