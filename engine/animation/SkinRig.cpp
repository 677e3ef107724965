/*
 * Poses a skin by writing the local transforms of its parts. Binding looks up each part by name
 * and remembers how it stood; applying writes that remembered pose combined with an offset. Bind
 * has to run first, with the skin at rest, because whatever pose the parts hold at that moment
 * becomes the base of later ones.
 */
#include "engine/animation/SkinRig.h"

namespace engine {

namespace {

Transform* FindDescendant(Transform& root, std::string_view name) {
    for (int i = 0; i < root.childCount(); ++i) {
        Transform* child = root.GetChild(i);
        if (child->gameObject().name() == name) return child;
        if (Transform* deeper = FindDescendant(*child, name)) return deeper;
    }
    return nullptr;
}

} // namespace

void SkinRig::Bind(Transform& root, const std::array<std::string_view, SkinPartCount>& names) {
    for (std::size_t i = 0; i < SkinPartCount; ++i) {
        Part& part = parts_[i];
        Transform* found = names[i].empty() ? nullptr : FindDescendant(root, names[i]);
        // A missing part keeps a null object, which is how the other methods know to skip it.
        part.object = found ? &found->gameObject() : nullptr;
        if (!found) continue;
        part.restPosition = found->localPosition();
        part.restRotation = found->localRotation();
        part.restScale = found->localScale();
    }
    bound_ = true;
}

void SkinRig::Apply(const SkinPose& pose) {
    for (std::size_t i = 0; i < SkinPartCount; ++i) {
        GameObject* object = parts_[i].object.get();
        if (!object) continue;
        const Part& part = parts_[i];
        const PartOffset& offset = pose.parts[i];
        Transform& t = object->transform();
        // Built from the rest pose, not the current one, so repeated calls don't add up. In the
        // rotation the offset is the left factor, so it turns the part about its parent's axes.
        t.SetLocalPosition(part.restPosition + offset.position);
        t.SetLocalRotation(QuaternionEuler(offset.euler) * part.restRotation);
        t.SetLocalScale(part.restScale * offset.scale);
    }
}

Transform* SkinRig::part(SkinPart p) const {
    GameObject* object = parts_[static_cast<std::size_t>(p)].object.get();
    return object ? &object->transform() : nullptr;
}

int SkinRig::boundCount() const {
    int count = 0;
    for (const Part& part : parts_)
        if (part.object) ++count;
    return count;
}

} // namespace engine
