#pragma once

#include "framework/singleton/TypeName.h"

#include "engine/core/Component.h"
#include "engine/core/Destroy.h"
#include "engine/core/Log.h"

namespace tarvix::common {

/// A behaviour of which one instance is kept: the first one created stays, a later one removes
/// its whole object at creation. Subclasses put their creation code in OnAwake, and call this
/// class's OnDestroy when they override it.
template <class T> class SingletonMono : public engine::Behaviour {
public:
    void Awake() override {
        if (SurvivesSceneLoads()) gameObject().DontDestroyOnLoad();
        if (!instance) {
            instance = static_cast<T*>(this);
        } else if (instance.get() != this) {
            engine::Log::Warning("[MonoSingleton] Class {} is initialized multiple times", ClassName<T>());
            engine::DestroyImmediate(&gameObject());
            return;
        }
        OnAwake();
    }

    void OnDestroy() override {
        // A duplicate removed at creation leaves the kept instance alone.
        if (instance.get() == this) instance = nullptr;
    }

    /// Called at the end of the creation callback of the instance that is kept.
    virtual void OnAwake() {}
    /// Available to subclasses; nothing here calls it.
    virtual void PreLoad() {}

protected:
    virtual bool SurvivesSceneLoads() const { return false; }
    static inline engine::Ref<T> instance;
};

} // namespace tarvix::common
