/*
 * Registers the test types with the engine's reflection, which lets content files create and fill
 * them. The quoted type names are what "$type" holds in the JSON, and the field names are its
 * keys, so changing one breaks the files and expected messages in the tests.
 */
#include "tests/engine/content/ContentTestTypes.h"

#include "engine/core/Find.h"
#include "engine/core/Reflection.h"

using namespace contenttest;

ENGINE_ENUM_NAMES(contenttest::Mood, {contenttest::Mood::Calm, "Calm"}, {contenttest::Mood::Angry, "Angry"});

ENGINE_REGISTER_TYPE(Record, "TestRecord") {
    type.Field("label", &Record::label).Field("weight", &Record::weight);
}

ENGINE_REGISTER_TYPE(HeavyRecord, "TestHeavyRecord") {
    // Base brings in label and weight, so a heavy record in JSON accepts those keys besides mass.
    type.Base<Record>().Field("mass", &HeavyRecord::mass);
}

ENGINE_REGISTER_TYPE(Marker, "TestMarker") {
    type.Field("value", &Marker::value);
}

ENGINE_REGISTER_TYPE(Probe, "TestProbe") {
    type.Field("flag", &Probe::flag)
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("text", &Probe::text)
        .Field("point2", &Probe::point2)
        .Field("point3", &Probe::point3)
        .Field("colour", &Probe::colour)
        .Field("mood", &Probe::mood)
        .Field("words", &Probe::words)
        .Field("numbers", &Probe::numbers)
        .Field("target", &Probe::target)
        .Field("other", &Probe::other)
        .Field("prefab", &Probe::prefab)
        .Field("lazyPrefab", &Probe::lazyPrefab)
        .Field("record", &Probe::record)
        .Field("records", &Probe::records);
}

ENGINE_REGISTER_TYPE(Table, "TestTable") {
    type.Base<engine::DataAsset>()
        .Field("lapCounts", &Table::lapCounts)
        .Field("records", &Table::records)
        .Field("other", &Table::other)
        .Field("lazyPrefab", &Table::lazyPrefab)
        .Field("lazyTable", &Table::lazyTable);
}

// Records what the object could see while waking, for example "Bot(Clone) target=null markers=0"
// for a probe with no target and no marker to be found.
void Probe::Awake() {
    const std::size_t markers = engine::FindObjectsOfType<Marker>().size();
    awakeLog.push_back(name() + " target=" + (target ? target->name() : std::string("null")) +
                       " markers=" + std::to_string(markers));
}

// An empty string means the table is valid; other text becomes the load error. A lapCounts of 0
// gives "lapCounts must be at least 1, found 0".
std::string Table::Validate() const {
    return lapCounts < 1 ? "lapCounts must be at least 1, found " + std::to_string(lapCounts) : "";
}
