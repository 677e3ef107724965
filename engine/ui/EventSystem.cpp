/*
 * Turns touches, mouse movement and the wheel into handler calls on user-interface objects.
 * Process lays out the canvases, collects the drawn elements once, then takes each touch through
 * hit test, press, hover, drag and release before handling the mouse. Per-pointer state lives in
 * one shared EventState between frames, so a press, its drag and its release can be matched up.
 * The code takes no locks, so calls must not overlap across threads.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiScene.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {

struct EventState {
    std::map<int, PointerEventData> pointers;
    // Kept apart from pointerEnter, which Release clears, so the object under a lifting finger can
    // still be queried that frame.
    std::map<int, Ref<GameObject>> over; // what each pointer was over when events were last handled
    Ref<GameObject> selected;
    float dragThreshold = 10.f;
};

EventState& State() {
    static EventState s;
    return s;
}

// Walks layers and their elements backwards, so what is drawn last comes first in the result.
std::vector<RaycastResult> Raycast(const std::vector<UiLayer>& layers, Vector2 p) {
    std::vector<RaycastResult> out;
    int depth = 0;
    for (const UiLayer& layer : layers)
        depth += static_cast<int>(layer.elements.size());
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer)
        for (auto e = layer->elements.rbegin(); e != layer->elements.rend(); ++e) {
            // Counts down before the filters, so depth is the element's place in the whole draw
            // order. With layers of 3 and 2 elements, the front-most gets 4 and the rearmost 0,
            // whichever ones are hit.
            --depth;
            Graphic* g = e->graphic;
            if (!g->raycastTarget || !e->blocksRaycasts || !InsideClip(*e, p) || !g->isActiveAndEnabled())
                continue;
            if (!g->RaycastHit(p)) continue;
            RaycastResult r;
            r.gameObject = &g->gameObject();
            r.graphic = g;
            r.screenPosition = p;
            r.depth = depth;
            r.sortingOrder = layer->sortingOrder;
            out.push_back(r);
        }
    return out;
}

GameObject* ParentOf(GameObject* o) {
    Transform* p = o ? o->transform().parent() : nullptr;
    return p ? &p->gameObject() : nullptr;
}

bool IsAncestorOrSelf(GameObject* ancestor, GameObject* o) {
    for (; o; o = ParentOf(o))
        if (o == ancestor) return true;
    return false;
}

/// Exit to the old target's chain and enter to the new one's, leaving their shared ancestors alone.
void EnterExit(PointerEventData& p, GameObject* target) {
    // Moving from a button's label to the button itself makes the button the common ancestor: the
    // label gets an exit and the button no second enter. A null target shares nothing, so the
    // whole old chain gets exits.
    GameObject* old = p.pointerEnter.get();
    if (old == target) return;
    GameObject* common = nullptr;
    for (GameObject* o = old; o && !common; o = ParentOf(o))
        if (IsAncestorOrSelf(o, target)) common = o;
    for (GameObject* o = old; o && o != common; o = ParentOf(o))
        ExecuteEvents::Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(p); });
    p.pointerEnter = target;
    for (GameObject* o = target; o && o != common; o = ParentOf(o))
        ExecuteEvents::Execute<IPointerEnterHandler>(o,
                                                     [&](IPointerEnterHandler& h) { h.OnPointerEnter(p); });
}

// Starts a press: moves focus, sends pointer down, then picks the drag candidate. No drag begins
// here; Drag decides that once the pointer has moved far enough.
void Press(PointerEventData& p) {
    p.eligibleForClick = true;
    p.dragging = false;
    p.used = false;
    p.delta = Vector2(0.f);
    p.pressPosition = p.position;
    p.pointerPressRaycast = p.pointerCurrentRaycast;
    GameObject* hit = p.pointerCurrentRaycast.gameObject;
    // Pressing where nothing up the chain handles selection yields null, which clears the keyboard
    // focus.
    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(hit);
    if (selectable != State().selected.get()) EventSystem::SetSelectedGameObject(selectable);
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
    // A widget that handles clicks but not pointer down must still be remembered, or Release would
    // have nothing to match the click against.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    p.pointerPress = pressed;
    p.clickCount = 1;
    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    p.pointerDrag = drag;
    if (drag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
}

void Drag(PointerEventData& p) {
    // The distance is measured from the press position, not summed over frames. With a threshold
    // of 10, going from (100, 100) to (106, 108) is exactly 10 and starts the drag.
    if (!p.dragging && glm::length(p.position - p.pressPosition) >= State().dragThreshold) {
        // Cleared even when nothing handles the drag, so moving this far cancels the click anyway.
        p.eligibleForClick = false;
        if (GameObject* drag = p.pointerDrag.get()) {
            ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
            p.dragging = true;
            // When a scroll view takes over from a button inside it, the button gets its pointer
            // up now, and clearing pointerPress stops Release from sending a second one. If one
            // object is both, its pointer up waits for Release.
            if (GameObject* pressed = p.pointerPress.get(); pressed && pressed != drag) {
                ExecuteEvents::Execute<IPointerUpHandler>(pressed,
                                                          [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
                p.pointerPress = nullptr;
            }
        }
    }
    if (p.dragging && p.delta != Vector2(0.f))
        if (GameObject* drag = p.pointerDrag.get())
            ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(p); });
}

// Sends pointer up, then a click if one is due, then end drag, and finally the exits. A cancelled
// touch goes through the same steps without the click.
void Release(PointerEventData& p, bool canceled) {
    GameObject* pressed = p.pointerPress.get();
    if (pressed)
        ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    GameObject* clickTarget =
        ExecuteEvents::GetEventHandler<IPointerClickHandler>(p.pointerCurrentRaycast.gameObject);
    // The click handler found under the pointer now must be the object that was pressed.
    // pointerPress is read again because the pointer up handlers have just run with this same
    // event.
    if (!canceled && pressed && pressed == clickTarget && p.eligibleForClick && p.pointerPress.get())
        ExecuteEvents::Execute<IPointerClickHandler>(pressed,
                                                     [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    if (p.dragging)
        if (GameObject* drag = p.pointerDrag.get())
            ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    p.pointerPress = nullptr;
    p.pointerDrag = nullptr;
    p.eligibleForClick = false;
    p.dragging = false;
    // A lifted finger hovers over nothing, so everything it had entered gets an exit.
    EnterExit(p, nullptr);
}

RaycastResult FirstHit(const std::vector<UiLayer>& layers, Vector2 position) {
    const std::vector<RaycastResult> hits = Raycast(layers, position);
    return hits.empty() ? RaycastResult{} : hits.front();
}

} // namespace

// Collects the elements afresh but does not update the layout first, so positions are those of the
// last layout pass.
std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) {
    return Raycast(CollectUi(), screenPosition);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    auto& over = State().over;
    auto it = over.find(pointerId);
    return it != over.end() && it->second.get() != nullptr;
}

// The result points into the stored map, so don't keep it: the entry goes away in the first
// Process after the finger has left the touch list, or on Reset.
const PointerEventData* EventSystem::GetPointer(int pointerId) {
    auto& pointers = State().pointers;
    auto it = pointers.find(pointerId);
    return it == pointers.end() ? nullptr : &it->second;
}

GameObject* EventSystem::currentSelectedGameObject() {
    return State().selected.get();
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    EventState& s = State();
    GameObject* old = s.selected.get();
    if (old == object) return;
    // Stored before the callbacks, so a handler that asks for the selection already sees the new
    // object.
    s.selected = object;
    if (old) ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    // A deselect handler may have moved the focus again; the check avoids telling an object it is
    // selected when it no longer is.
    if (object && s.selected.get() == object)
        ExecuteEvents::Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

float EventSystem::pixelDragThreshold() {
    return State().dragThreshold;
}

void EventSystem::SetPixelDragThreshold(float pixels) {
    // Negative values become 0, and with 0 a drag starts in the same frame as the press.
    State().dragThreshold = std::max(0.f, pixels);
}

void EventSystem::Process() {
    EventState& s = State();
    // Must come before CollectUi, so that hits are tested against this frame's layout.
    Canvas::ForceUpdateCanvases();
    const std::vector<UiLayer> layers = CollectUi();

    // Fingers that lifted last frame are gone now.
    const std::vector<Touch>& touches = Input::touches();
    auto lifted = [&](const auto& entry) {
        // The mouse has id -1 and never appears among the touches, so its state is kept.
        if (entry.first < 0) return false;
        return std::none_of(touches.begin(), touches.end(),
                            [&](const Touch& t) { return t.fingerId == entry.first; });
    };
    std::erase_if(s.pointers, lifted);
    std::erase_if(s.over, lifted);

    for (const Touch& t : touches) {
        PointerEventData& p = s.pointers[t.fingerId];
        p.pointerId = t.fingerId;
        if (t.phase == TouchPhase::Began) {
            // A reused finger id must not inherit the old press or hover. Setting the position
            // here also makes the first delta zero.
            p = PointerEventData{};
            p.pointerId = t.fingerId;
            p.position = t.position;
        }
        p.delta = t.position - p.position;
        p.position = t.position;
        p.pointerCurrentRaycast = FirstHit(layers, t.position);
        s.over[t.fingerId] = p.pointerCurrentRaycast.gameObject;
        if (t.phase == TouchPhase::Began) Press(p);
        EnterExit(p, p.pointerCurrentRaycast.gameObject);
        Drag(p);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
            Release(p, t.phase == TouchPhase::Canceled);
    }

    // The mouse gets only hover and wheel handling here, with no Press, Drag or Release.
    PointerEventData& mouse = s.pointers[-1];
    mouse.pointerId = -1;
    const Vector2 mousePosition(Input::mousePosition());
    mouse.delta = mousePosition - mouse.position;
    mouse.position = mousePosition;
    mouse.pointerCurrentRaycast = FirstHit(layers, mousePosition);
    s.over[-1] = mouse.pointerCurrentRaycast.gameObject;
    EnterExit(mouse, mouse.pointerCurrentRaycast.gameObject);
    const Vector2 wheel = Input::mouseScrollDelta();
    if (wheel != Vector2(0.f)) {
        // Set only around the scroll call, so other handlers don't see a stale wheel movement.
        mouse.scrollDelta = wheel;
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(mouse.pointerCurrentRaycast.gameObject,
                                                        [&](IScrollHandler& h) { h.OnScroll(mouse); });
    }
    mouse.scrollDelta = Vector2(0.f);

    // Read after all pointers are handled, so a focus change made by a press this frame already
    // counts.
    if (GameObject* selected = s.selected.get())
        ExecuteEvents::Execute<IUpdateSelectedHandler>(
            selected, [](IUpdateSelectedHandler& h) { h.OnUpdateSelected(); });
}

// Drops the state silently: no pointer up, exit or deselect is sent.
void EventSystem::Reset() {
    EventState& s = State();
    s.pointers.clear();
    s.over.clear();
    s.selected = nullptr;
    s.dragThreshold = 10.f;
}

} // namespace engine
