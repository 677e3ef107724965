// Where the game looks for its content: a folder named on the command line, the installed layout
// beside the program, the checkout's content for a program still in its build folder.
#include "app/ContentLocation.h"

#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

/// A checkout with a build folder, and an installed tree, each with its content folder.
class ContentLocation : public testsupport::GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        // Only folders are created. The program paths in the tests are plain values handed to
        // FindContent, and no program file exists at them.
        for (const fs::path& folder :
             {checkoutContent(), installedContent(), dir / "checkout" / "build" / "app",
              dir / "checkout" / "build-old" / "app"})
            fs::create_directories(folder);
    }
    fs::path checkoutContent() const { return dir / "checkout" / "content"; }
    // The installed content is found from the program's own path: a program at usr/games/floatfall
    // belongs to usr/share/games/floatfall/content, two levels up and then down through share.
    fs::path installedContent() const { return dir / "usr" / "share" / "games" / "floatfall" / "content"; }
    // Pairs the build folder with the content that a program inside that folder may use.
    floatfall::BuildOrigin origin() const { return {dir / "checkout" / "build", checkoutContent()}; }
};

TEST_F(ContentLocation, EachProgramFindsTheContentOfItsOwnPlace) {
    struct Case {
        const char* what;
        fs::path program;
        fs::path expected;
    };
    const Case cases[] = {
        {"installed", dir / "usr" / "games" / "floatfall", installedContent()},
        {"in the build folder", dir / "checkout" / "build" / "app" / "floatfall", checkoutContent()},
    };
    for (const Case& c : cases) {
        // The empty first argument stands for a command line that names no folder.
        const floatfall::ContentSearch search = floatfall::FindContent("", c.program, origin());
        EXPECT_EQ(search.found, c.expected) << c.what;
    }
}

TEST_F(ContentLocation, AFolderNamedOnTheCommandLineIsTheOnlyPlaceLooked) {
    const fs::path chosen = dir / "mine";
    fs::create_directories(chosen);
    // The program path is the installed one, whose own content exists too, so the named folder has
    // to win over a place that would also succeed.
    const floatfall::ContentSearch search =
        floatfall::FindContent(chosen.string(), dir / "usr" / "games" / "floatfall", origin());
    EXPECT_EQ(search.found, chosen);

    // This program sits in the build folder, where the checkout's content is available. An empty
    // result therefore shows that a missing named folder is not replaced by another place.
    const floatfall::ContentSearch missing = floatfall::FindContent(
        (dir / "gone").string(), dir / "checkout" / "build" / "app" / "floatfall", origin());
    EXPECT_TRUE(missing.found.empty());
    EXPECT_EQ(missing.looked, std::vector<fs::path>{dir / "gone"});
}

TEST_F(ContentLocation, AProgramBesideTheBuildFolderIsNotInsideIt) {
    // build-old starts with the build folder's name but is another folder: no checkout content.
    const floatfall::ContentSearch search =
        floatfall::FindContent("", dir / "checkout" / "build-old" / "app" / "floatfall", origin());
    EXPECT_TRUE(search.found.empty());
    ASSERT_EQ(search.looked.size(), 1u);
    // A comparison of the paths as plain text would take build-old/app for a part of build. The
    // only place tried is the installed layout, counted from this program's own folder.
    EXPECT_EQ(search.looked[0], dir / "checkout" / "build-old" / "share" / "games" / "floatfall" / "content");
}

TEST_F(ContentLocation, NothingFoundIsOneLineNamingEveryPlaceLooked) {
    // The installed content still exists under usr, but it isn't beside this program and must not
    // be found.
    fs::remove_all(checkoutContent());
    const floatfall::ContentSearch search =
        floatfall::FindContent("", dir / "checkout" / "build" / "app" / "floatfall", origin());
    ASSERT_TRUE(search.found.empty());
    const std::string line = floatfall::ContentNotFound(search);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    for (const fs::path& place : search.looked)
        EXPECT_NE(line.find(place.string()), std::string::npos) << line;
    // The two places are the installed layout counted from the program and the checkout's content.
    EXPECT_EQ(search.looked.size(), 2u);
}

TEST(ContentLocationRun, TheGameStopsWithCodeTwoWhenTheNamedContentIsMissing) {
    testsupport::ScratchDirectory data("content-missing");
    // The data folder exists while "gone" is never created in it, so the content folder is the
    // only thing missing.
    const testsupport::GameRun run = testsupport::RunGame(
        "--headless --frames 1 --content-dir '" + (data.path() / "gone").string() + "'", data.path());
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find((data.path() / "gone").string()), std::string::npos) << run.output;
}

} // namespace
