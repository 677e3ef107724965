#pragma once

#include "engine/core/Application.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace rendertest {

/// A square window of `side` pixels on the offscreen video driver, in this process; `window` stays
/// null on a machine without OpenGL 3.3 (the test skips). Draw runs one frame and reads it back.
class OffscreenWindowTest : public testsupport::EngineTest {
protected:
    explicit OffscreenWindowTest(int side, const char* scratchName) : side_(side), scratch(scratchName) {}

    void SetUp() override {
        EngineTest::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::Application::SetHeadless(false);
        engine::WindowDesc desc;
        desc.width = desc.height = side_;
        desc.vsync = false;
        window = engine::Window::Create(desc);
    }
    void TearDown() override {
        if (window) {
            engine::SceneRenderer::ReleaseGpu();
            engine::Window::Destroy();
        }
        engine::Application::SetHeadless(true);
        EngineTest::TearDown();
    }
    testsupport::Picture Draw(const std::string& name) {
        const std::filesystem::path png = scratch.path() / (name + ".png");
        engine::Screenshot::CaptureAtSwap(png.string());
        Frames(1);
        testsupport::Picture picture;
        EXPECT_TRUE(testsupport::LoadPicture(png, picture)) << name;
        return picture;
    }

    engine::Window* window = nullptr;

private:
    int side_;

protected:
    testsupport::ScratchDirectory scratch;
};

} // namespace rendertest
