/*
 * Checks how content on disk becomes live objects: prefab JSON through Resources, pictures and
 * their manifest through Sprite, and button actions through the action registry. The fixture
 * builds a small content folder and points the application at it; a test then writes its own
 * prefab or manifest and loads it. Successful loads are checked on the resulting components, and
 * bad content through the load result's error text or the log. Loaded sprites are cached across
 * calls, so the cache has to be cleared whenever the files behind it change.
 */
#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflection.h"
#include "engine/ui/ActionRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "tests/support/EngineTest.h"

#include <stb_image_write.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

/// A component whose action content can bind a button to.
struct ClickCounter : Behaviour {
    int count = 0;
    void Count() { ++count; }
};

// This string is the name the JSON below uses in "$type" and "component", so the two must stay the
// same.
ENGINE_REGISTER_TYPE(ClickCounter, "ClickCounter") {}
// Makes Count available to "method" in a button's onClick. A method name that is not registered is
// reported as an error when the prefab loads.
ENGINE_REGISTER_ACTION(ClickCounter, Count);

/// A content folder of its own: one picture with a 9-slice border and prefabs that use it.
class ContentFields : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test programs running at the same time from writing into and
        // deleting each other's folder.
        dir = std::filesystem::temp_directory_path() / ("ui-content-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "sprites");
        std::filesystem::create_directories(dir / "resources/Prefabs");
        // 24 * 16 pixels with 4 channels make 1536 bytes. The last argument of the write call is
        // the length of one row in bytes, 24 * 4 = 96.
        std::vector<std::uint8_t> pixels(24 * 16 * 4, 200);
        stbi_write_png((dir / "sprites/panel.png").c_str(), 24, 16, 4, pixels.data(), 24 * 4);
        Write("sprites/manifest.json", R"({"sprites": {"sprites/panel": {"border": [4, 5, 6, 7]}}})");
        Application::SetContentDirectory(dir.string());
        // All tests here use the same sprite name, so a sprite cached earlier could hide the files
        // just written.
        Sprite::ClearCache();
    }
    void TearDown() override {
        Sprite::ClearCache();
        std::filesystem::remove_all(dir);
        EngineTest::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next line loads it. It does not create folders: the path must lie in one that SetUp made.
    void Write(const std::string& path, const std::string& text) { std::ofstream(dir / path) << text; }
    std::filesystem::path dir;
};

} // namespace

TEST_F(ContentFields, PrefabButtonCallsItsOwnCopyAndSpritesKeepTheirSize) {
    Write("resources/Prefabs/Panel.json", R"({
        "name": "Panel",
        "components": [{"$type": "RectTransform"}, {"$type": "ClickCounter"},
                       {"$type": "Image", "sprite": "sprites/panel", "type": "Sliced", "color": "#FF000080"}],
        "children": [{"name": "Play", "components": [
            {"$type": "RectTransform", "sizeDelta": [300, 120]}, {"$type": "Image"},
            {"$type": "Button", "onClick": [{"target": {"ref": "", "component": "ClickCounter"}, "method": "Count"}]}]}]
    })");
    LoadResult result = Resources::TryLoad("Prefabs/Panel");
    // The load has to succeed before its value is cast and used, so this stops the test with the
    // error text instead of going on with a null object.
    ASSERT_TRUE(result.ok()) << result.ErrorText();
    auto* original = dynamic_cast<GameObject*>(result.value);
    ASSERT_NE(original, nullptr);
    // The button sits on the child "Play" but its action targets the counter on the panel's root.
    // Instantiate must therefore redirect that reference to the root of the copy, which the two
    // counts at the end tell apart.
    GameObject* copy = Instantiate(*original);
    Image* image = copy->GetComponent<Image>();
    ASSERT_TRUE(image->sprite);
    // The size comes from the picture file and the border from the manifest, with its four numbers
    // kept in the order written there.
    EXPECT_EQ(image->sprite.size(), Vector2(24.f, 16.f));
    EXPECT_EQ(image->sprite.border(), Vector4(4.f, 5.f, 6.f, 7.f));
    EXPECT_EQ(image->type, Image::Type::Sliced);
    // The copy's button calls the copy's counter, not the template's.
    copy->transform().Find("Play")->gameObject().GetComponent<Button>()->Press();
    EXPECT_EQ(copy->GetComponent<ClickCounter>()->count, 1);
    EXPECT_EQ(original->GetComponent<ClickCounter>()->count, 0);
}

TEST_F(ContentFields, BadSpritesAndUnknownActionsAreReportedWithTheirPath) {
    Write("resources/Prefabs/Broken.json", R"({
        "components": [{"$type": "ClickCounter"}, {"$type": "Image", "sprite": "sprites/missing"},
                       {"$type": "Button", "onClick": [{"target": {"ref": "", "component": "ClickCounter"}, "method": "Nope"},
                                                      {"method": "Count"}]}]
    })");
    LoadResult result = Resources::TryLoad("Prefabs/Broken");
    // One load must collect all the problems and not stop at the first: the missing picture, the
    // unknown action and the second onClick entry, which has no target. Entries are numbered from
    // 0, so that one appears as "onClick/1:".
    EXPECT_FALSE(result.ok());
    const std::string errors = result.ErrorText();
    EXPECT_NE(errors.find("sprite"), std::string::npos) << errors;
    EXPECT_NE(errors.find("sprites/missing"), std::string::npos) << errors;
    EXPECT_NE(errors.find("no action \"Nope\""), std::string::npos) << errors;
    EXPECT_NE(errors.find("onClick/1:"), std::string::npos) << errors;
}

TEST_F(ContentFields, SpriteLoadsOnceAndAMissingOneIsLogged) {
    const Sprite a = Sprite::Load("sprites/panel");
    const Sprite b = Sprite::Load("sprites/panel");
    EXPECT_TRUE(a);
    // Equality here stands for the same loaded picture: the second Load is served from the cache.
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.width(), 24);
    // Headless: no texture is ever made.
    EXPECT_EQ(a.texture(), nullptr);
    EXPECT_FALSE(Sprite::Load("sprites/none"));
    // A path that climbs out of the content folder gives an empty sprite and its own log message,
    // apart from that of a file that is not there.
    EXPECT_FALSE(Sprite::Load("../outside"));
    EXPECT_TRUE(log.Contains("sprites/none"));
    EXPECT_TRUE(log.Contains("not a path inside the content folder"));
}

TEST_F(ContentFields, ABrokenManifestEntryIsReportedAndThePictureStillLoads) {
    Write("sprites/manifest.json",
          R"({"sprites": {"sprites/panel": {"border": [1, "two", 3], "placeholder": 7}}})");
    Sprite::ClearCache();
    const Sprite s = Sprite::Load("sprites/panel");
    ASSERT_TRUE(s);
    // The border has three entries, one of them text, and the placeholder is a number. Both fall
    // back to their defaults, zero and false, and the picture itself remains usable.
    EXPECT_EQ(s.border(), Vector4(0.f));
    EXPECT_FALSE(s.placeholder());
    EXPECT_TRUE(log.Contains("needs \"border\""));
    // Not JSON at all.
    Write("sprites/manifest.json", "{");
    // The sprite is cached by now, so the cache is emptied to make the next Load go back to the
    // files and meet the cut-off manifest.
    Sprite::ClearCache();
    EXPECT_TRUE(Sprite::Load("sprites/panel"));
    EXPECT_TRUE(log.Contains("manifest.json"));
}
