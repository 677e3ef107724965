#pragma once

#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include <string_view>

namespace engine {

/// Layer names, the layer collision matrix and world constants. Read from
/// "settings/Physics.json" under the content directory on first use; IgnoreLayerCollision edits the
/// live copy, and an engine reset goes back to the file.
class PhysicsSettings {
public:
    static constexpr int LayerCount = 32;

    /// The live settings, loaded on first use.
    static PhysicsSettings& Get();
    /// Forgets the live settings; the next Get reads the file again.
    static void Reset();
    /// Settings from `path`; problems name the file and the JSON path and are logged, or collected
    /// in `problems` when given (the content check); the defaults stay where a value is missing or wrong.
    static PhysicsSettings Load(const std::string& path, std::vector<std::string>* problems = nullptr);

    Vector3 gravity{0.f, -9.81f, 0.f};
    /// Whether queries hit trigger colliders unless they say otherwise.
    bool queriesHitTriggers = false;
    int solverIterations = 10;
    /// Linear (m/s) and angular (rad/s) speeds below which a body may fall asleep.
    float sleepLinearThreshold = 0.15f;
    float sleepAngularThreshold = 0.15f;
    std::array<std::string, LayerCount> layerNames{};

    bool LayersMeet(int a, int b) const;
    void SetLayersMeet(int a, int b, bool meet);
    /// Bit b set when layer `layer` meets layer b.
    std::uint32_t MeetMask(int layer) const { return IsLayer(layer) ? meets_[layer] : 0u; }
    /// Layer index of a name, or -1.
    int NameToLayer(std::string_view name) const;
    /// Bumped whenever the matrix changes, so the world knows to filter its pairs again.
    unsigned matrixVersion() const { return matrixVersion_; }

    static bool IsLayer(int layer) { return layer >= 0 && layer < LayerCount; }

private:
    std::array<std::uint32_t, LayerCount> meets_ = FullMatrix();
    unsigned matrixVersion_ = 0;

    static std::array<std::uint32_t, LayerCount> FullMatrix();
};

} // namespace engine
