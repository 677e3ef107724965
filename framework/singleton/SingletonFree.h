#pragma once

#include "framework/singleton/SingletonMono.h"

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"

namespace tarvix::common {

/// Found in the loaded scene, or made on an empty object named after the class (with a warning).
template <class T> class SingletonFree : public SingletonMono<T> {
public:
    static T* Instance() {
        if (!SingletonMono<T>::instance) {
            SingletonMono<T>::instance = engine::FindObjectOfType<T>();
            if (!SingletonMono<T>::instance) {
                const std::string name = ClassName<T>();
                engine::Log::Warning("[Singleton] Class {} not found! Create empty instance", name);
                // Stored before AddComponent runs Awake, which then finds itself already kept.
                engine::GameObject* object = engine::GameObject::Create(name);
                object->SetActive(false);
                T* made = object->AddComponent<T>();
                SingletonMono<T>::instance = made;
                object->SetActive(true);
            }
        }
        return SingletonMono<T>::instance.get();
    }
};

/// As SingletonFree, and it survives scene loads.
template <class T> class SingletonFreeAlive : public SingletonFree<T> {
protected:
    bool SurvivesSceneLoads() const override { return true; }
};

} // namespace tarvix::common
