#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Generational handle of a live Object: index starts at one so zero can mean none.
struct ObjectHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    friend bool operator==(const ObjectHandle&, const ObjectHandle&) = default;
};

class Object;

namespace detail {
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
// Index 0 stays empty so that a zero handle means none.
inline std::vector<ObjectSlot> objectSlots(1);
inline std::vector<std::uint32_t> freeObjectSlots;
} // namespace detail

/// Base of everything a Ref can point at: game objects, components and data assets.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    ObjectHandle handle() const { return handle_; }
    /// Unique for the life of the process (never reused, unlike the handle's index).
    std::uint64_t GetInstanceID() const { return instanceId_; }

    /// The live object behind a handle, or null once it has been destroyed.
    static Object* Resolve(ObjectHandle handle) {
        if (handle.index == 0 || handle.index >= detail::objectSlots.size()) return nullptr;
        const detail::ObjectSlot& slot = detail::objectSlots[handle.index];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }

private:
    static inline std::uint64_t nextInstanceId_ = 1;

    std::string name_;
    ObjectHandle handle_;
    std::uint64_t instanceId_;
};

} // namespace engine
