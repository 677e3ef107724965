/*
 * Checks the view corners and grid points that are computed from the main camera, then the fixed
 * constants and the report of duplicated text values. The fixture sets a known screen and camera
 * first, because the expected coordinates follow from the aspect and the half-height alone.
 * Without an enabled main camera the same calls fall back to zero or an empty list and log an
 * error.
 */
#include "framework/utilities/Constants.h"
#include "framework/utilities/Grid.h"

#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"

#include <array>
#include <vector>

using namespace tarvix::common;
using engine::Vector3;

namespace {

/// A portrait screen (aspect 0.5625) under an orthographic main camera of half-height 5 at z = -10:
/// the view spans x -2.8125..2.8125 and y -5..5.
class GridTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(1080, 1920);
        engine::GameObject* object = engine::GameObject::Create("Main Camera");
        object->SetTag("MainCamera");
        object->transform().SetPosition({0.f, 0.f, -10.f});
        camera = object->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5.f;
    }
    void TearDown() override {
        // The screen size is static state, so it is put back for whatever test runs next.
        engine::Screen::SetSize(540, 960);
        EngineTest::TearDown();
    }
    static void ExpectNear(const Vector3& actual, const Vector3& expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }

    engine::Camera* camera = nullptr;
};

} // namespace

TEST_F(GridTest, ViewCornersAreTheMainCamerasOnes) {
    // Half the width is 5 × 0.5625 = 2.8125. The corners carry the camera's own z, not that of the
    // plane z = 0.
    ExpectNear(Constants::BottomLeft(), {-2.8125f, -5.f, -10.f});
    ExpectNear(Constants::UpRight(), {2.8125f, 5.f, -10.f});
}

TEST_F(GridTest, GridPointsAreTheInnerCornersOfTheCells) {
    // 3 × 3 cells: four points, row by row from the bottom, each row from the left.
    const std::vector<Vector3> points = Grid::GetPointsToScreen(3, 3);
    ASSERT_EQ(points.size(), 4u);
    // A cell is 5.625 / 3 = 1.875 wide and 10 / 3 high, so the inner lines lie at x = ±0.9375 and
    // y = ±1.6667.
    const float x = 2.8125f - 1.875f, y = 5.f - 10.f / 3.f;
    ExpectNear(points[0], {-x, -y, -10.f});
    ExpectNear(points[1], {x, -y, -10.f});
    ExpectNear(points[2], {-x, y, -10.f});
    ExpectNear(points[3], {x, y, -10.f});

    struct Case {
        int rows;
        int columns;
        std::size_t count;
    };
    // The count is (rows - 1) × (columns - 1), so 4 × 2 cells give 3 points. A single row or
    // column has no inner corner, and 0 × 0 must give none although (-1) × (-1) is 1.
    for (const Case c :
         {Case{2, 2, 1}, Case{4, 2, 3}, Case{2, 5, 4}, Case{1, 5, 0}, Case{5, 1, 0}, Case{0, 0, 0}})
        EXPECT_EQ(Grid::GetPointsToScreen(c.rows, c.columns).size(), c.count) << c.rows << "x" << c.columns;
    // The only inner corner of 2 × 2 cells is the centre of the view.
    ExpectNear(Grid::GetPointsToScreen(2, 2)[0], {0.f, 0.f, -10.f});
}

TEST_F(GridTest, WithoutMainCameraThereAreNoPoints) {
    camera->SetEnabled(false);
    EXPECT_TRUE(Grid::GetPointsToScreen(3, 3).empty());
    EXPECT_EQ(Constants::BottomLeft(), engine::Vec3::zero);
    // Both calls must report. The lower bound holds whether a call logs once or once for each
    // corner it asks for.
    EXPECT_GE(log.Count("no main camera", spdlog::level::err), 2);
}

TEST_F(GridTest, EconomyConstants) {
    EXPECT_EQ(Constants::CoinFree, 150);
    EXPECT_EQ(Constants::RandomCost, 500);
    EXPECT_EQ(Constants::RewardMax, 5);
    EXPECT_FLOAT_EQ(Constants::TimeShowPopup, 0.3f);
}

TEST_F(GridTest, DuplicateTextConstantsAreReported) {
    // Constants itself has no text constant, so it reports nothing.
    Constants::ValidateProperties();
    EXPECT_TRUE(log.lines().empty());
    const std::array<Constants::StringField, 4> fields{{{"A", "x"}, {"B", "y"}, {"C", "x"}, {"D", "x"}}};
    Constants::ReportDuplicateValues(fields);
    // The first holder of a value is not reported, only later ones: A keeps "x" while C and D are
    // named. The total of two below rules out a line for A or B.
    EXPECT_EQ(log.Count("Duplicate value: field C, value x", spdlog::level::err), 1);
    EXPECT_EQ(log.Count("Duplicate value: field D, value x", spdlog::level::err), 1);
    EXPECT_EQ(log.Count("Duplicate value"), 2);
}
