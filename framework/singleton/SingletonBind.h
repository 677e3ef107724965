#pragma once

#include "framework/singleton/SingletonMono.h"

#include "engine/core/Find.h"

namespace tarvix::common {

/// Found in the loaded scene; an error when the scene has none.
template <class T> class SingletonBind : public SingletonMono<T> {
public:
    static T* Instance() {
        if (!SingletonMono<T>::instance) {
            SingletonMono<T>::instance = engine::FindObjectOfType<T>();
            if (!SingletonMono<T>::instance)
                engine::Log::Error("[Singleton] Class {} must be added to scene before run!", ClassName<T>());
        }
        return SingletonMono<T>::instance.get();
    }
};

/// As SingletonBind, and it survives scene loads.
template <class T> class SingletonBindAlive : public SingletonBind<T> {
protected:
    bool SurvivesSceneLoads() const override { return true; }
};

} // namespace tarvix::common
