#pragma once

#include "framework/frames/IFrameListener.h"
#include "framework/frames/MonoFrame.h"
#include "framework/singleton/TypeName.h"

#include "engine/content/ContentCheck.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <any>
#include <string>
#include <type_traits>
#include <vector>

namespace tarvix::common {

/// The frame stack: sits once in the scene under the user-interface root and opens every screen
/// and popup. A frame of registered type X is made from the template at resource path "X/X" as a child of
/// the stack's object, pushed on top, and the frame below is paused (hidden); when the top frame
/// is dismissed the one below is resumed. A new frame is made on every call: frames are never
/// cached or reused. The stack belongs to its scene.
class StackUI : public engine::Behaviour, public IFrameListener {
public:
    /// The stack of the loaded scene (searched for again once the kept one is gone); null when
    /// the scene has none.
    static StackUI* Instance();

    /// Opens a new frame of class T over the current one: with `dismissCurrent` the current frame
    /// is dismissed (resuming nothing), otherwise with `pauseCurrent` it is paused. Returns the new
    /// frame, or null (with the error "X/X not found!") when there is no template.
    template <class T>
    T* Show(const std::any& data = {}, bool dismissCurrent = false, bool pauseCurrent = true) {
        static_assert(std::is_base_of_v<MonoFrame, T>, "frames derive from MonoFrame");
        (void)FrameTemplate<T>::expected;
        return static_cast<T*>(Open(ContentName<T>(), &TakeFrame<T>, data, dismissCurrent, pauseCurrent));
    }
    /// The same, handing the new frame (or null) back through `frame`, so the caller can fill it.
    template <class T>
    void Show(T*& frame, const std::any& data = {}, bool dismissCurrent = false, bool pauseCurrent = true) {
        frame = Show<T>(data, dismissCurrent, pauseCurrent);
    }

    /// The same for a frame named by its class ("RevivePopup"), for code that cannot name the frame's
    /// type (a layer below the frame's own); the new frame is the template's MonoFrame.
    MonoFrame* Show(const std::string& className, const std::any& data = {}, bool dismissCurrent = false,
                    bool pauseCurrent = true) {
        return Open(className, &TakeFrame<MonoFrame>, data, dismissCurrent, pauseCurrent);
    }

    /// Dismisses the current frame, if any; the one below resumes through OnDismissed.
    void Pop();
    /// Dismisses every open frame, top first; none is resumed.
    void DismissAllFrames();
    /// The top of the stack; null when it is empty.
    MonoFrame* Current();
    /// The open frames, bottom first (the last one is the current frame).
    const std::vector<engine::Ref<MonoFrame>>& GetFrames();

    /// "{0}/{1}" with the frame's registered type name in both places ("ShopUI/ShopUI").
    static std::string TemplatePath(const std::string& className);

    /// Holds the 3D scene still while a frame's backdrop covers it (SceneRenderer::HoldScene).
    void LateUpdate() override;
    void OnDisable() override;

    void OnShown(MonoFrame&) override {}
    /// Forgets the frame; when it was the top one, resumes the frame now on top.
    void OnDismissed(MonoFrame& frame) override;
    void OnPaused(MonoFrame&) override {}
    void OnResumed(MonoFrame&) override {}

private:
    /// Known to the content check as soon as the program holds a Show<T>.
    template <class T> struct FrameTemplate {
        static inline const bool expected = engine::ExpectTemplate(typeid(T), ClassName<T>(), "{0}/{0}");
    };
    using TakeFrameFn = MonoFrame* (*)(engine::GameObject&);
    template <class T> static MonoFrame* TakeFrame(engine::GameObject& object) {
        return object.GetComponent<T>();
    }

    MonoFrame* Open(const std::string& className, TakeFrameFn take, const std::any& data, bool dismissCurrent,
                    bool pauseCurrent);
    /// Frames destroyed behind the stack's back (not through Dismiss) are no longer open.
    void DropDestroyed();

    std::vector<engine::Ref<MonoFrame>> frames;
    static inline engine::Ref<StackUI> instance;
};

} // namespace tarvix::common
