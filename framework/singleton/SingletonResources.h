#pragma once

#include "framework/singleton/SingletonMono.h"

#include "engine/content/ContentCheck.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"

#include <string>

namespace tarvix::common {

/// Made from the template at "Prefabs/{0}/{0}" (the registered type name twice); an error when there
/// is none. The content check confirms that template for every such class the program uses.
template <class T> class SingletonResources : public SingletonMono<T> {
public:
    static std::string PrefabPath() {
        (void)templateExpected_;
        const std::string name = ContentName<T>();
        return "Prefabs/" + name + "/" + name;
    }

    static T* Instance() {
        if (!SingletonMono<T>::instance) {
            const std::string path = PrefabPath();
            const engine::GameObject* templ = engine::Resources::Load<engine::GameObject>(path);
            if (!templ || !templ->GetComponentInChildren<T>(true)) {
                engine::Log::Error("[{}] Wrong resources path: {}!", ClassName<T>(), path);
                return nullptr;
            }
            // The copy's creation callback stores it as the instance.
            engine::GameObject* copy = engine::Instantiate(*templ, static_cast<engine::Transform*>(nullptr));
            if (!SingletonMono<T>::instance)
                SingletonMono<T>::instance = copy->GetComponentInChildren<T>(true);
        }
        return SingletonMono<T>::instance.get();
    }

private:
    static inline const bool templateExpected_ =
        engine::ExpectTemplate(typeid(T), ClassName<T>(), "Prefabs/{0}/{0}");
};

/// As SingletonResources, and it survives scene loads.
template <class T> class SingletonResourcesAlive : public SingletonResources<T> {
protected:
    bool SurvivesSceneLoads() const override { return true; }
};

} // namespace tarvix::common
