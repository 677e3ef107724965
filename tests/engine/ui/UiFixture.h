#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineTest.h"

namespace uitest {

/// A portrait screen with one scaled canvas and scripted input.
class UiFixture : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(1080, 1920);
        engine::ScriptedInput::Activate();
        canvasObject = engine::GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
        scaler = canvasObject->AddComponent<engine::CanvasScaler>();
    }
    void TearDown() override {
        engine::Screen::SetSize(540, 960);
        EngineTest::TearDown();
    }

    /// A child rectangle of `parent` (the canvas by default) placed by its anchors, pivot, position and size.
    engine::RectTransform* Place(const char* name, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                 engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size,
                                 engine::GameObject* parent = nullptr) {
        engine::GameObject* o =
            engine::GameObject::Create(name, &(parent ? parent : canvasObject)->transform());
        auto* r = o->AddComponent<engine::RectTransform>();
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->pivot = pivot;
        r->anchoredPosition = position;
        r->sizeDelta = size;
        return r;
    }
    /// A centred box of `size` at `position` (from the parent's centre) with an image.
    engine::Image* Box(const char* name, engine::Vector2 position, engine::Vector2 size,
                       engine::GameObject* parent = nullptr) {
        auto* r = Place(name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size, parent);
        return r->gameObject().AddComponent<engine::Image>();
    }
    /// The screen pixel at the centre of a canvas point measured from the canvas centre (scale 1 at
    /// 1080×1920).
    static engine::Vector2 Pixel(engine::Vector2 fromCentre) {
        return engine::Vector2(540.f, 960.f) + fromCentre;
    }

    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::CanvasScaler* scaler = nullptr;
};

} // namespace uitest
