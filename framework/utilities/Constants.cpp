/*
 * Gives two opposite corners of the main camera's view in world space, measured anew on each call,
 * and logs text constants that share a value.
 */
#include "framework/utilities/Constants.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <array>

namespace tarvix::common {

namespace {

// Without a main camera the result is the zero vector and an error is logged, so both corners then
// coincide.
engine::Vector3 MainViewCorner(const engine::Vector3& viewport) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::Log::Error("Constants: no main camera to measure the view");
        return engine::Vec3::zero;
    }
    return camera->ViewportToWorldPoint(viewport);
}

// The text constants of Constants (none today); ValidateProperties keeps them unique.
constexpr std::array<Constants::StringField, 0> StringFields{};

} // namespace

engine::Vector3 Constants::BottomLeft() {
    return MainViewCorner({0.f, 0.f, 0.f});
}

engine::Vector3 Constants::UpRight() {
    return MainViewCorner({1.f, 1.f, 0.f});
}

void Constants::ValidateProperties() {
    ReportDuplicateValues(StringFields);
}

void Constants::ReportDuplicateValues(std::span<const StringField> fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Each field is compared only with those before it, so the first holder of a value is not
        // reported: values a, b, a log one error, for the third field.
        const auto earlier = fields.begin() + static_cast<std::ptrdiff_t>(i);
        const bool seen = std::any_of(fields.begin(), earlier,
                                      [&](const StringField& f) { return f.value == fields[i].value; });
        if (seen) engine::Log::Error("Duplicate value: field {}, value {}", fields[i].name, fields[i].value);
    }
}

} // namespace tarvix::common
