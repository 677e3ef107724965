#pragma once

#include "engine/content/AssetRef.h"
#include "engine/content/DataAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace contenttest {

enum class Mood { Calm, Angry };

/// A value record owned by a field.
struct Record : engine::Object {
    std::string label;
    int weight = 0;
};

struct HeavyRecord : Record {
    float mass = 0.f;
};

/// A plain component (no switch).
class Marker : public engine::Component {
public:
    int value = 0;
};

/// Carries one field of every kind, and writes down what it saw when it woke.
class Probe : public engine::Behaviour {
public:
    Probe() { ++alive; }
    ~Probe() override { --alive; }

    bool flag = false;
    int count = 0;
    float speed = 0.f;
    std::string text;
    engine::Vector2 point2{0.f};
    engine::Vector3 point3{0.f};
    engine::Color colour{0.f};
    Mood mood = Mood::Calm;
    std::vector<std::string> words;
    std::vector<float> numbers;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Probe> other;
    engine::Ref<engine::GameObject> prefab;
    engine::AssetRef<engine::GameObject> lazyPrefab;
    std::unique_ptr<Record> record;
    std::vector<std::unique_ptr<Record>> records;

    void Awake() override;

    /// One line per Awake: "<name> target=<name of target or null> markers=<markers found>".
    static inline std::vector<std::string> awakeLog;
    static inline int alive = 0;
};

/// A data table: owned records, a reference to another table, a lazy prefab, a checked invariant.
class Table : public engine::DataAsset {
public:
    int lapCounts = 1;
    std::vector<std::unique_ptr<Record>> records;
    engine::Ref<Table> other;
    engine::AssetRef<engine::GameObject> lazyPrefab;
    engine::AssetRef<Table> lazyTable;

    std::string Validate() const override;
};

} // namespace contenttest
