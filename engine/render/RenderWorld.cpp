/*
 * Adds render components to static per-type lists and takes them out again. The lists hold plain
 * pointers and own nothing, so a component must be removed before it is destroyed. Adding twice or
 * removing something absent changes nothing.
 */
#include "engine/render/RenderWorld.h"

#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"

#include <algorithm>

namespace engine {

namespace {
template <class T> void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T> void Erase(std::vector<T*>& list, T* item) {
    // std::remove shifts the kept pointers forward in order, so enabling order survives; the erase
    // then cuts off the leftover tail.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
} // namespace

void RenderWorld::Add(Renderer& renderer) {
    // The runtime type picks the list; a renderer of neither kind is ignored.
    if (auto* mesh = dynamic_cast<MeshRenderer*>(&renderer)) AddOnce(meshRenderers_, mesh);
    if (auto* particles = dynamic_cast<ParticleSystemRenderer*>(&renderer))
        AddOnce(particleRenderers_, particles);
}

void RenderWorld::Remove(Renderer& renderer) {
    // The casts need the whole derived object, so this must run before destruction has reached the
    // Renderer base.
    if (auto* mesh = dynamic_cast<MeshRenderer*>(&renderer)) Erase(meshRenderers_, mesh);
    if (auto* particles = dynamic_cast<ParticleSystemRenderer*>(&renderer))
        Erase(particleRenderers_, particles);
}

void RenderWorld::Add(Camera& camera) {
    AddOnce(cameras_, &camera);
}
void RenderWorld::Remove(Camera& camera) {
    Erase(cameras_, &camera);
}
void RenderWorld::Add(Light& light) {
    AddOnce(lights_, &light);
}
void RenderWorld::Remove(Light& light) {
    Erase(lights_, &light);
}
void RenderWorld::Add(BlobShadow& shadow) {
    AddOnce(blobShadows_, &shadow);
}
void RenderWorld::Remove(BlobShadow& shadow) {
    Erase(blobShadows_, &shadow);
}
void RenderWorld::Add(ParticleSystem& system) {
    AddOnce(particleSystems_, &system);
}
void RenderWorld::Remove(ParticleSystem& system) {
    Erase(particleSystems_, &system);
}

} // namespace engine
