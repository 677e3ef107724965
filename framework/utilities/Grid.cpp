/*
 * Divides the camera's view into equal cells and returns the corners the cells share inside it, as
 * offsets from Constants::BottomLeft, whose depth the points keep.
 */
#include "framework/utilities/Grid.h"

#include "framework/utilities/Constants.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace tarvix::common {

std::vector<engine::Vector3> Grid::GetPointsToScreen(int rows, int columns) {
    std::vector<engine::Vector3> points;
    if (rows < 2 || columns < 2) return points;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::Log::Error("Grid: no main camera to spread points over");
        return points;
    }
    const float halfHeight = camera->orthographicSize;
    const float aspect = camera->aspect();
    const engine::Vector3 bottomLeft = Constants::BottomLeft();
    points.reserve(static_cast<std::size_t>(rows - 1) * static_cast<std::size_t>(columns - 1));
    // Starting at 1 and stopping before the count leaves out the view's border. With 3 rows, 2
    // columns, half height 5 and aspect 0.5, the points lie 2.5 to the right and 3.33 and 6.67 up.
    for (int i = 1; i < rows; ++i)
        for (int j = 1; j < columns; ++j)
            points.push_back(bottomLeft +
                             engine::Vector3(2.f * halfHeight * aspect / static_cast<float>(columns) * j,
                                             2.f * halfHeight / static_cast<float>(rows) * i, 0.f));
    return points;
}

} // namespace tarvix::common
