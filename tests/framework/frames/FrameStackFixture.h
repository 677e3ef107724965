#pragma once

#include "framework/frames/MonoFrame.h"
#include "framework/frames/StackUI.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineTest.h"

#include <any>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace frametest {

/// A frame that counts how often its opening animation started and keeps the last payload.
class CountingFrame : public tarvix::common::MonoFrame {
public:
    void OnEnable() override {
        MonoFrame::OnEnable();
        ++enables;
    }
    void Show(const std::any& data) override {
        lastData = data;
        MonoFrame::Show(data);
    }
    int enables = 0;
    std::any lastData;
};

class FrameA : public CountingFrame {};
class FrameB : public CountingFrame {};
class FrameC : public CountingFrame {};
/// A frame whose template has no backdrop.
class PanelOnly : public CountingFrame {};
/// A frame class with no template.
class Unlisted : public CountingFrame {};
/// Registered as "Shop": content and its template path know it by that name only.
class ShopScreenRenamed : public CountingFrame {};

/// A canvas holding the frame stack, and a content folder of its own (in the temporary directory)
/// with a template "X/X" for each frame class above except Unlisted: a backdrop image (opaque
/// black) and a panel.
class FrameStackTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("floatfall-frames-" + std::to_string(getpid()) + "-" + info->name());
        std::filesystem::remove_all(dir);
        engine::Application::SetContentDirectory(dir.string());
        for (const char* name : {"FrameA", "FrameB", "FrameC"})
            WriteTemplate(name, true);
        WriteTemplate("PanelOnly", false);

        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* holder = engine::GameObject::Create("Stack", &canvas->transform());
        holder->AddComponent<engine::RectTransform>();
        stack = holder->AddComponent<tarvix::common::StackUI>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        std::filesystem::remove_all(dir);
    }

    void WriteTemplate(const std::string& name, bool withBackdrop) {
        const std::string backdrop =
            R"({"name": "Backdrop", "components": [{"$type": "Image", "color": [0, 0, 0, 1]}]},)";
        const std::string fade = withBackdrop ? R"("fadeC": {"ref": "Backdrop", "component": "Image"},)" : "";
        const std::string text = R"({"name": ")" + name + R"(", "components": [{"$type": "RectTransform"},
            {"$type": ")" + name +
                                 R"(", )" + fade + R"( "mainC": {"ref": "Panel"}}],
            "children": [)" + (withBackdrop ? backdrop : std::string()) +
                                 R"({"name": "Panel", "components": [{"$type": "RectTransform"}]}]})";
        const std::filesystem::path file = dir / "resources" / name / (name + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    /// The panel's uniform scale.
    static float PanelScale(const tarvix::common::MonoFrame& frame) {
        return frame.mainC->transform().localScale().x;
    }
    static float BackdropAlpha(const tarvix::common::MonoFrame& frame) { return frame.fadeC->color.a; }

    std::filesystem::path dir;
    tarvix::common::StackUI* stack = nullptr;
};

} // namespace frametest
