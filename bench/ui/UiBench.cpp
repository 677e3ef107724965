// Cost of the user interface per frame: layout, the pointer pass and building the geometry of a
// screen like the shop (a scrolled list of rows with pictures and labels), and text layout alone.
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiRenderer.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// With a null parent the node becomes a root. Where the two anchors are equal, `size` is the
// node's own size; where they span the parent it is added to that span, so -80 makes the node 80
// units narrower than its parent.
RectTransform* Place(GameObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 size) {
    GameObject* o = GameObject::Create("node", parent ? &parent->transform() : nullptr);
    auto* r = o->AddComponent<RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->sizeDelta = size;
    return r;
}

/// A canvas with a scrolled list of `rows` rows, each a button with a picture and two labels.
void BuildList(int rows) {
    // The benchmark library may call a benchmark function several times while it settles on an
    // iteration count, so every build starts from an empty engine and old lists do not pile up.
    Engine::Reset();
    Application::SetHeadless(true);
    Screen::SetSize(1080, 1920);
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    RectTransform* view = Place(root, {0.f, 0.f}, {1.f, 1.f}, {-80.f, -400.f});
    view->gameObject().AddComponent<Image>();
    view->gameObject().AddComponent<RectMask2D>();
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    // Pinned to the top edge of the view with no height of its own; the fitter below supplies the
    // height.
    RectTransform* content = Place(&view->gameObject(), {0.f, 1.f}, {1.f, 1.f}, {0.f, 0.f});
    content->pivot = {0.5f, 1.f};
    auto* column = content->gameObject().AddComponent<VerticalLayoutGroup>();
    column->childControlWidth = column->childControlHeight = column->childForceExpandWidth = true;
    column->spacing = 10.f;
    // Rows have a fixed preferred height, so the content grows with their number: 40 rows need 40
    // * 160 + 39 * 10 = 6790 units, before any padding.
    content->gameObject().AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < rows; ++i) {
        RectTransform* row = Place(&content->gameObject(), {0.f, 1.f}, {0.f, 1.f}, {0.f, 0.f});
        row->gameObject().AddComponent<LayoutElement>()->preferredHeight = 160.f;
        row->gameObject().AddComponent<Image>();
        row->gameObject().AddComponent<Button>();
        RectTransform* icon = Place(&row->gameObject(), {0.f, 0.5f}, {0.f, 0.5f}, {128.f, 128.f});
        // Pictures and labels are no raycast targets, which leaves the row's own image to take the
        // pointer for its button.
        icon->gameObject().AddComponent<Image>()->raycastTarget = false;
        for (const char* text : {"Character name", "500"}) {
            RectTransform* label = Place(&row->gameObject(), {0.f, 0.f}, {1.f, 1.f}, {-200.f, 0.f});
            auto* t = label->gameObject().AddComponent<Text>();
            t->text = text;
            t->fontSize = 48.f;
            t->raycastTarget = false;
        }
    }
    scroll->content = content;
    // Scripted input has to be active before UiFrame presses its finger.
    ScriptedInput::Activate();
}

void UiFrame(benchmark::State& state) {
    BuildList(static_cast<int>(state.range(0)));
    // One frame outside the timed loop takes the first-time work, so the loop measures a list that
    // already stands.
    Engine::Tick(1.f / 60.f);
    // A finger held on the list keeps the pointer pass busy every frame.
    ScriptedInput::Press({540.f, 960.f});
    for (auto _ : state)
        Engine::Tick(1.f / 60.f);
    // Read before the reset below, while the last drawn frame still belongs to this list.
    state.counters["triangles"] = static_cast<double>(UiRenderer::lastFrame().triangleCount());
    Engine::Reset();
}
BENCHMARK(UiFrame)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

// Calls no Engine::Tick, so the rest of a frame's work stays out of the figure.
void Layout(benchmark::State& state) {
    BuildList(static_cast<int>(state.range(0)));
    for (auto _ : state)
        Canvas::ForceUpdateCanvases();
    Engine::Reset();
}
BENCHMARK(Layout)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

void Raycast(benchmark::State& state) {
    BuildList(40);
    // Rectangles must be laid out before the ray is cast, and this one pass is not timed. The
    // point is the middle of the 1080 x 1920 screen.
    Canvas::ForceUpdateCanvases();
    for (auto _ : state)
        benchmark::DoNotOptimize(EventSystem::RaycastAll({540.f, 960.f}));
    Engine::Reset();
}
BENCHMARK(Raycast)->Unit(benchmark::kMicrosecond);

// Needs no engine or canvas. The bold and size tags make markup and a change of font size part of
// the measured work.
void TextParagraph(benchmark::State& state) {
    TextSettings s;
    s.fontSize = 40.f;
    const std::string text =
        "We use device identifiers and information related to your use of this game to "
        "personalize content and <b>ads</b>, to provide <size=50>social</size> features, and "
        "to analyze our traffic.";
    for (auto _ : state)
        benchmark::DoNotOptimize(LayoutText(text, s, Rect{0.f, 0.f, 900.f, 600.f}));
}
BENCHMARK(TextParagraph)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
