#pragma once

#include <memory>

namespace tarvix::common {

/// A plain object made on first use with its argument-free constructor and kept for the life of
/// the process. `Initialize` runs once, right after the instance is made.
template <class T> class Singleton {
public:
    static T& Instance() {
        if (!instance) {
            instance.reset(new T());
            instance->Initialize();
        }
        return *instance;
    }

    virtual void Initialize() {
        if (!initialized) initialized = true;
    }
    bool isInitialized() const { return initialized; }

    virtual ~Singleton() = default;

protected:
    Singleton() = default;
    static inline std::unique_ptr<T> instance;
    bool initialized = false;
};

} // namespace tarvix::common
