/*
 * Loads the physics settings from JSON and keeps the layer collision matrix that the rest of
 * physics consults. Get fills a single shared instance on first use, and a reset empties it so
 * that the next Get loads again. Load starts from default values and lets SettingsReader overwrite
 * them one by one, so a bad entry is reported and costs only itself. The matrix is one 32-bit mask
 * per layer, kept symmetric by SetLayersMeet, which also counts changes.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>

namespace engine {

namespace {

std::unique_ptr<PhysicsSettings>& Live() {
    // A null pointer means not loaded yet. Being local to the function, it is constructed on the
    // first call, whatever the initialisation order of other files.
    static std::unique_ptr<PhysicsSettings> live;
    return live;
}

/// Forgets the live settings at an engine reset, whether or not a physics world was ever made.
struct ForgetOnReset final : EngineSystem {
    void OnReset() override { Live().reset(); }
};

/// A problem goes to `problems` when the caller collects them, else to the log.
void Report(std::vector<std::string>* problems, const std::string& problem) {
    if (problems)
        problems->push_back(problem);
    else
        Log::Error(problem);
}

/// Reads one settings file, reporting problems as "file: path: problem".
class SettingsReader {
public:
    SettingsReader(const std::string& file, PhysicsSettings& out, std::vector<std::string>* problems)
        : file_(file), out_(out), problems_(problems) {}

    void Read(const nlohmann::json& root) {
        if (!root.is_object()) return Error("", "expected an object");
        // The JSON library hands out keys in sorted order, not file order, so both pair settings
        // would come ahead of "layers" if they were read in this loop. Here they are only
        // recognised as known keys.
        for (const auto& [key, value] : root.items()) {
            if (key == "gravity")
                ReadGravity(value);
            else if (key == "queriesHitTriggers")
                ReadBool(key, value, out_.queriesHitTriggers);
            else if (key == "solverIterations")
                ReadInt(key, value, out_.solverIterations, 1, 100);
            else if (key == "sleepLinearThreshold")
                ReadFloat(key, value, out_.sleepLinearThreshold);
            else if (key == "sleepAngularThreshold")
                ReadFloat(key, value, out_.sleepAngularThreshold);
            else if (key == "layers")
                ReadLayers(value);
            else if (key != "ignoreCollisions" && key != "collidesOnlyWith")
                Error(key, "unknown setting");
        }
        // Pairs name layers, so they are read once every name is known.
        if (root.contains("collidesOnlyWith")) ReadCollidesOnlyWith(root["collidesOnlyWith"]);
        // Must follow collidesOnlyWith, which rewrites a layer's whole row and can switch pairs
        // back on. In this order an ignored pair stays off even when the other setting lists it.
        if (root.contains("ignoreCollisions")) ReadIgnoreCollisions(root["ignoreCollisions"]);
    }

private:
    // With an empty path the text is "file: problem", used when the root itself is wrong.
    void Error(const std::string& path, const std::string& problem) {
        Report(problems_, fmt::format("{}: {}{}{}", file_, path, path.empty() ? "" : ": ", problem));
    }

    void ReadGravity(const nlohmann::json& v) {
        // All three components are checked before anything is written, so one bad number keeps the
        // whole previous vector.
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            return Error("gravity", "expected [x, y, z]");
        out_.gravity = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }
    void ReadBool(const std::string& key, const nlohmann::json& v, bool& out) {
        if (!v.is_boolean()) return Error(key, "expected a bool");
        out = v.get<bool>();
    }
    void ReadFloat(const std::string& key, const nlohmann::json& v, float& out) {
        if (!v.is_number() || v.get<float>() < 0.f) return Error(key, "expected a number of at least 0");
        out = v.get<float>();
    }
    void ReadInt(const std::string& key, const nlohmann::json& v, int& out, int lo, int hi) {
        // Both bounds are inclusive. A value written as 10.0 is a float to the JSON library and is
        // refused.
        if (!v.is_number_integer() || v.get<int>() < lo || v.get<int>() > hi)
            return Error(key, "expected an int from " + std::to_string(lo) + " to " + std::to_string(hi));
        out = v.get<int>();
    }
    void ReadLayers(const nlohmann::json& v) {
        if (!v.is_array() || v.size() > PhysicsSettings::LayerCount)
            return Error("layers", "expected a list of at most 32 names");
        // Also clears the "Default" that Load put in slot 0, so a file that gives layers has to
        // name layer 0 itself. A list refused above leaves that name in place.
        out_.layerNames = {};
        for (std::size_t i = 0; i < v.size(); ++i) {
            // The position in the list is the layer number, so a refused entry leaves its slot
            // unnamed and does not shift the later ones.
            if (!v[i].is_string()) {
                Error("layers[" + std::to_string(i) + "]", "expected a string");
                continue;
            }
            const auto name = v[i].get<std::string>();
            // The first use of a name keeps it. Empty names may repeat, which lets a list skip
            // numbers.
            if (!name.empty() && out_.NameToLayer(name) >= 0) {
                Error("layers[" + std::to_string(i) + "]", "layer name \"" + name + "\" is used twice");
                continue;
            }
            out_.layerNames[i] = name;
        }
    }
    /// A layer given by name or number; -1 with an error when it names none.
    int Layer(const std::string& path, const nlohmann::json& v) {
        if (v.is_number_integer() && PhysicsSettings::IsLayer(v.get<int>())) return v.get<int>();
        if (v.is_string()) {
            const int layer = out_.NameToLayer(v.get<std::string>());
            if (layer >= 0) return layer;
        }
        Error(path, "unknown layer " + v.dump());
        return -1;
    }
    void ReadIgnoreCollisions(const nlohmann::json& v) {
        if (!v.is_array()) return Error("ignoreCollisions", "expected a list of [layer, layer] pairs");
        for (std::size_t i = 0; i < v.size(); ++i) {
            const std::string path = "ignoreCollisions[" + std::to_string(i) + "]";
            if (!v[i].is_array() || v[i].size() != 2) {
                Error(path, "expected [layer, layer]");
                continue;
            }
            // Both ends are resolved before either is tested, so a pair with two unknown layers
            // reports both.
            const int a = Layer(path + "[0]", v[i][0]);
            const int b = Layer(path + "[1]", v[i][1]);
            if (a >= 0 && b >= 0) out_.SetLayersMeet(a, b, false);
        }
    }
    void ReadCollidesOnlyWith(const nlohmann::json& v) {
        if (!v.is_object()) return Error("collidesOnlyWith", "expected {layer: [layers]}");
        for (const auto& [key, list] : v.items()) {
            const std::string path = "collidesOnlyWith." + key;
            // JSON keys are strings, so this layer is looked up by name only; a key of "8" is not
            // taken as layer 8.
            const int layer = Layer(path, nlohmann::json(key));
            if (layer < 0) continue;
            if (!list.is_array()) {
                Error(path, "expected a list of layers");
                continue;
            }
            // Collects the listed layers as bits: layers 0 and 3 give binary 1001, which is 9.
            // Unknown entries are reported and stay out, and an empty list leaves the layer
            // meeting nothing, itself included.
            std::uint32_t keep = 0;
            for (std::size_t i = 0; i < list.size(); ++i)
                if (const int other = Layer(path + "[" + std::to_string(i) + "]", list[i]); other >= 0)
                    keep |= 1u << other;
            // Writes every pair of this layer, on or off. Pairs are shared by both layers, so when
            // two entries disagree about one, the entry handled later decides.
            for (int other = 0; other < PhysicsSettings::LayerCount; ++other)
                out_.SetLayersMeet(layer, other, (keep >> other) & 1u);
        }
    }

    // References to the caller's objects, so a reader must not outlive them; Load uses it as a
    // temporary within one statement.
    const std::string& file_;
    PhysicsSettings& out_;
    std::vector<std::string>* problems_;
};

} // namespace

std::array<std::uint32_t, PhysicsSettings::LayerCount> PhysicsSettings::FullMatrix() {
    std::array<std::uint32_t, LayerCount> all{};
    all.fill(~0u);
    return all;
}

PhysicsSettings& PhysicsSettings::Get() {
    auto& live = Live();
    if (!live) {
        // Static, so the pointer given to the engine stays valid after this call returns.
        static ForgetOnReset forget;
        Engine::AddSystem(&forget, 0);
        live = std::make_unique<PhysicsSettings>(
            Load(Application::contentDirectory() + "/settings/Physics.json"));
    }
    return *live;
}

// Destroys the object, so references obtained from Get dangle and runtime edits to the matrix are
// lost. The next object counts its matrixVersion from 0 again.
void PhysicsSettings::Reset() {
    Live().reset();
}

PhysicsSettings PhysicsSettings::Load(const std::string& path, std::vector<std::string>* problems) {
    PhysicsSettings settings;
    settings.layerNames[0] = "Default";
    std::ifstream in(path);
    if (!in) {
        if (problems)
            problems->push_back(path + ": file not found");
        else
            Log::Warning("{}: physics settings not found; every layer meets every other", path);
        return settings;
    }
    // The false argument turns off exceptions: malformed text yields a discarded value, tested
    // next.
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    if (root.is_discarded()) {
        Report(problems, path + ": not valid JSON; physics settings stay at their defaults");
        return settings;
    }
    SettingsReader(path, settings, problems).Read(root);
    return settings;
}

bool PhysicsSettings::LayersMeet(int a, int b) const {
    // The range tests come first because they guard both the array index and the shift. An invalid
    // layer meets nothing.
    return IsLayer(a) && IsLayer(b) && ((meets_[a] >> b) & 1u);
}

void PhysicsSettings::SetLayersMeet(int a, int b, bool meet) {
    if (!IsLayer(a) || !IsLayer(b)) {
        Log::Error("layer collision {} / {}: layers are 0 to 31", a, b);
        return;
    }
    // Setting a pair to the state it already has must not bump the version, or the world would
    // filter its pairs again for nothing.
    if (LayersMeet(a, b) == meet) return;
    if (meet) {
        // Both rows change together, since LayersMeet and MeetMask read just one of them.
        // Switching off 2 and 5 clears bit 5 of row 2 and bit 2 of row 5.
        meets_[a] |= 1u << b;
        meets_[b] |= 1u << a;
    } else {
        meets_[a] &= ~(1u << b);
        meets_[b] &= ~(1u << a);
    }
    ++matrixVersion_;
}

int PhysicsSettings::NameToLayer(std::string_view name) const {
    // Unnamed slots hold empty strings, so without this test an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    for (int i = 0; i < LayerCount; ++i)
        if (layerNames[i] == name) return i;
    return -1;
}

} // namespace engine
