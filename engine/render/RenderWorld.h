#pragma once

#include <vector>

namespace engine {

class BlobShadow;
class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class ParticleSystemRenderer;
class Renderer;

/// The enabled render components of the loaded scenes, kept up to date by their OnEnable and
/// OnDisable so that neither drawing nor queries walk the scene tree. Order is enabling order.
class RenderWorld {
public:
    static const std::vector<MeshRenderer*>& meshRenderers() { return meshRenderers_; }
    static const std::vector<ParticleSystemRenderer*>& particleRenderers() { return particleRenderers_; }
    static const std::vector<Camera*>& cameras() { return cameras_; }
    static const std::vector<Light*>& lights() { return lights_; }
    static const std::vector<BlobShadow*>& blobShadows() { return blobShadows_; }
    static const std::vector<ParticleSystem*>& particleSystems() { return particleSystems_; }

    static void Add(Renderer& renderer);
    static void Remove(Renderer& renderer);
    static void Add(Camera& camera);
    static void Remove(Camera& camera);
    static void Add(Light& light);
    static void Remove(Light& light);
    static void Add(BlobShadow& shadow);
    static void Remove(BlobShadow& shadow);
    static void Add(ParticleSystem& system);
    static void Remove(ParticleSystem& system);

private:
    static inline std::vector<MeshRenderer*> meshRenderers_;
    static inline std::vector<ParticleSystemRenderer*> particleRenderers_;
    static inline std::vector<Camera*> cameras_;
    static inline std::vector<Light*> lights_;
    static inline std::vector<BlobShadow*> blobShadows_;
    static inline std::vector<ParticleSystem*> particleSystems_;
};

} // namespace engine
