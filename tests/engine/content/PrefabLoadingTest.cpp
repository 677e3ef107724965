/*
 * Checks prefabs from JSON file to live object: loading into a sleeping template, writing back
 * out, instantiating, nesting and lazy loading. Tests write prefab files, load the template
 * through Resources and then inspect either it or a copy made by Instantiate. Templates are
 * shared, one for each path, and stay inactive in the hierarchy, while copies wake and can be
 * found by searches. Probe's static awake log and live count show when components woke and whether
 * they were destroyed.
 */
#include "engine/content/ContentWriter.h"
#include "engine/content/Resources.h"
#include "engine/core/Destroy.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "tests/engine/content/ContentTest.h"
#include "tests/engine/content/ContentTestTypes.h"

#include <nlohmann/json.hpp>

#include <fstream>

using namespace engine;
using namespace contenttest;

namespace {

// Every field kind set to a value other than its default, plus references of every form.
const char* const EveryKind = R"({
  "name": "Blade", "tag": "Weapon", "layer": 10, "active": true,
  "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
  "components": [
    {"$type": "TestMarker", "value": 7},
    {"$type": "TestProbe", "enabled": false,
     "flag": true, "count": -12, "speed": 2.5, "text": "slice \"it\" ünïcode",
     "point2": [1.5, -2], "point3": [0.25, 0.5, 0.75], "colour": "#FF800040", "mood": "Angry",
     "words": ["a", "b", "c"], "numbers": [1, 2.5, -3],
     "target": {"ref": "Body/Head"}, "other": {"ref": "Body", "component": "TestProbe"},
     "prefab": {"prefab": "Prefabs/Shield/Shield"}, "lazyPrefab": {"prefab": "Prefabs/Later/Later"},
     "record": {"label": "solo", "weight": 3},
     "records": [{"label": "light", "weight": 1}, {"$type": "TestHeavyRecord", "label": "heavy", "weight": 9, "mass": 4.5}]}
  ],
  "children": [
    {"name": "Body", "components": [{"$type": "TestProbe", "count": 1}],
     "children": [{"name": "Head", "active": false}]}
  ]
})";

// EveryKind refers to this prefab through a plain Ref, which is loaded along with its owner, so
// tests using EveryKind write this file first.
const char* const Shield = R"({"name": "Shield", "components": [{"$type": "TestMarker", "value": 1}]})";

// Compares a tree with the values in EveryKind, whether it was loaded, written and reloaded, or
// instantiated. References are checked against the given root's own children, so one leading into
// another tree fails. The name is left to the trace, since a copy's name can differ. A failed
// ASSERT here leaves only this helper; the calling test goes on.
void ExpectEveryKind(const GameObject& root) {
    SCOPED_TRACE(root.name());
    EXPECT_EQ(root.tag(), "Weapon");
    EXPECT_EQ(root.layer(), 10);
    EXPECT_EQ(root.transform().localPosition(), Vector3(1, 2, 3));
    // The angle is compared with a tolerance because converting a rotation to and from degrees can
    // cost a little precision.
    EXPECT_NEAR(root.transform().localEulerAngles().y, 90.f, 1e-3f);
    EXPECT_EQ(root.transform().localScale(), Vector3(2, 2, 2));
    ASSERT_NE(root.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponent<Marker>()->value, 7);

    const Probe* p = root.GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->enabled());
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -12);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->text, "slice \"it\" ünïcode");
    EXPECT_EQ(p->point2, Vector2(1.5f, -2.f));
    EXPECT_EQ(p->point3, Vector3(0.25f, 0.5f, 0.75f));
    EXPECT_NEAR(p->colour.r, 1.f, 1e-6f);
    // The colour text #FF800040 is read as red, green, blue, alpha: 80 in hex is 128, giving
    // 128/255 or about 0.502, and the last pair, 40, is 64, giving an alpha of about 0.251.
    EXPECT_NEAR(p->colour.g, 128.f / 255.f, 1e-6f);
    EXPECT_NEAR(p->colour.a, 64.f / 255.f, 1e-6f);
    EXPECT_EQ(p->mood, Mood::Angry);
    EXPECT_EQ(p->words, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(p->numbers, (std::vector<float>{1.f, 2.5f, -3.f}));

    const Transform* head = root.transform().Find("Body/Head");
    ASSERT_NE(head, nullptr);
    EXPECT_FALSE(head->gameObject().activeSelf());
    EXPECT_EQ(p->target.get(), &head->gameObject());
    // The root carries a Probe too, so this shows that the reference picked the one on Body and
    // not the nearest.
    EXPECT_EQ(p->other.get(), root.transform().Find("Body")->gameObject().GetComponent<Probe>());
    EXPECT_EQ(p->prefab.get(), Resources::Load<GameObject>("Prefabs/Shield/Shield"));
    // Only the path is compared, since no file exists there and resolving it would fail.
    EXPECT_EQ(p->lazyPrefab.path(), "Prefabs/Later/Later");

    ASSERT_NE(p->record, nullptr);
    EXPECT_EQ(p->record->label, "solo");
    EXPECT_EQ(p->record->weight, 3);
    ASSERT_EQ(p->records.size(), 2u);
    EXPECT_EQ(p->records[0]->label, "light");
    // The record without a $type must stay a plain Record, even next to a derived one in the same
    // list.
    EXPECT_EQ(dynamic_cast<HeavyRecord*>(p->records[0].get()), nullptr);
    auto* heavy = dynamic_cast<HeavyRecord*>(p->records[1].get());
    ASSERT_NE(heavy, nullptr);
    EXPECT_EQ(heavy->weight, 9);
    EXPECT_FLOAT_EQ(heavy->mass, 4.5f);
}

class PrefabLoading : public ContentTest {};

} // namespace

TEST_F(PrefabLoading, EveryFieldKindLoadsWritesAndLoadsBackTheSame) {
    WriteResource("Prefabs/Shield/Shield", Shield);
    WriteResource("Prefabs/Blade/Blade", EveryKind);
    const GameObject* loaded = Resources::Load<GameObject>("Prefabs/Blade/Blade");
    ASSERT_NE(loaded, nullptr) << log.lines().size();
    ExpectEveryKind(*loaded);

    // Written out and read again as another file, nothing changes.
    std::vector<std::string> problems;
    // The writer lists in problems whatever it could not express, so an empty list means nothing
    // was dropped. The text goes to a new path because loading the old one would just return the
    // template already in memory.
    WriteResource("Prefabs/Again/Again", ContentWriter::WritePrefab(*loaded, &problems).dump(2));
    EXPECT_TRUE(problems.empty());
    const GameObject* again = Resources::Load<GameObject>("Prefabs/Again/Again");
    ASSERT_NE(again, nullptr) << Resources::TryLoad("Prefabs/Again/Again").ErrorText();
    ExpectEveryKind(*again);
}

TEST_F(PrefabLoading, InstantiatedCopyHasItsOwnReferencesAndFields) {
    WriteResource("Prefabs/Shield/Shield", Shield);
    WriteResource("Prefabs/Blade/Blade", EveryKind);
    const GameObject* source = Resources::Load<GameObject>("Prefabs/Blade/Blade");
    ASSERT_NE(source, nullptr);

    // The whole comparison runs on the copy, so its references have to resolve inside the copy's
    // own tree, as the checks below spell out.
    GameObject* copy = Instantiate(*source);
    ExpectEveryKind(*copy);
    const Probe* p = copy->GetComponent<Probe>();
    // References inside the tree lead into the copy, references to other files stay on their templates.
    EXPECT_EQ(p->target.get(), &copy->transform().Find("Body/Head")->gameObject());
    EXPECT_EQ(p->other.get(), copy->transform().Find("Body")->gameObject().GetComponent<Probe>());
    // The template's Head has the same name and path, so only the address shows that the reference
    // was moved over to the copy.
    EXPECT_NE(p->target.get(), &source->transform().Find("Body/Head")->gameObject());
    EXPECT_EQ(p->prefab.get(), Resources::Load<GameObject>("Prefabs/Shield/Shield"));
    // Owned records are copies, not shared.
    EXPECT_NE(p->record.get(), source->GetComponent<Probe>()->record.get());
    EXPECT_EQ(p->record->label, "solo");
}

TEST_F(PrefabLoading, TemplatesStayAsleepAndOutOfSearches) {
    WriteResource("Prefabs/Blade/Blade",
                  R"({"components": [{"$type": "TestProbe"}, {"$type": "TestMarker"}]})");
    const GameObject* source = Resources::Load<GameObject>("Prefabs/Blade/Blade");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->name(), "Blade"); // the file's name when the node has none
    EXPECT_TRUE(source->activeSelf());
    EXPECT_FALSE(source->activeInHierarchy());
    EXPECT_TRUE(Probe::awakeLog.empty());
    // Even the search called with true must not return a template; otherwise game code could find
    // and change the shared source of all copies.
    EXPECT_EQ(FindObjectOfType<Marker>(true), nullptr);
    // Running two frames would expose an Awake that was merely put off until the next update.
    Frames(2);
    EXPECT_TRUE(Probe::awakeLog.empty());

    // A copy wakes at once and is found.
    Instantiate(*source);
    EXPECT_EQ(Probe::awakeLog.size(), 1u);
    EXPECT_NE(FindObjectOfType<Marker>(), nullptr);
}

TEST_F(PrefabLoading, PrefabStoredInactiveInstantiatesInactive) {
    WriteResource("Prefabs/Bot/Bot", R"({"active": false, "components": [{"$type": "TestProbe"}]})");
    const GameObject* source = Resources::Load<GameObject>("Prefabs/Bot/Bot");
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->activeSelf());

    GameObject* copy = Instantiate(*source);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(Probe::awakeLog.empty());
    // Awake was held back while the copy was inactive; the first activation runs it, once.
    copy->SetActive(true);
    // The file gives no name, so the template is called Bot after its file and Instantiate adds
    // (Clone). No target was set and no Marker exists, hence null and 0.
    EXPECT_EQ(Probe::awakeLog, (std::vector<std::string>{"Bot(Clone) target=null markers=0"}));
}

TEST_F(PrefabLoading, EachFileLoadsOnceAndEngineResetDropsIt) {
    WriteResource("Prefabs/Blade/Blade", R"({"components": [{"$type": "TestProbe"}]})");
    GameObject* first = Resources::Load<GameObject>("Prefabs/Blade/Blade");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Blade/Blade"), first);
    EXPECT_EQ(Resources::PathOf(first), "Prefabs/Blade/Blade");

    // A Ref notices when its object is destroyed, whereas first is a raw pointer that must not be
    // followed after the reset.
    Ref<GameObject> kept = first;
    Engine::Reset();
    EXPECT_EQ(kept.get(), nullptr);
    // The count drops only in Probe's destructor, so 0 proves the template's components were
    // really destroyed and not just forgotten by the loader.
    EXPECT_EQ(Probe::alive, 0);
    EXPECT_NE(Resources::Load<GameObject>("Prefabs/Blade/Blade"), nullptr);
}

TEST_F(PrefabLoading, NestedPrefabCopiesTakeOverrides) {
    // Saw holds a reference to its own child, so each nested copy has to be pointed at its own
    // Tooth. Its tag and position are there to show what survives when a copy overrides only some
    // keys.
    WriteResource("Prefabs/Saw/Saw", R"({"tag": "Weapon", "transform": {"position": [0, 1, 0]},
        "components": [{"$type": "TestProbe", "target": {"ref": "Tooth"}}], "children": [{"name": "Tooth"}]})");
    WriteResource("Prefabs/Arena/Arena", R"({"children": [
        {"prefab": "Prefabs/Saw/Saw", "name": "Left", "transform": {"position": [-3, 0, 0]}},
        {"prefab": "Prefabs/Saw/Saw", "active": false, "children": [{"name": "Extra"}],
         "components": [{"$type": "TestMarker", "value": 5}]},
        {"name": "Watcher", "components": [{"$type": "TestProbe", "target": {"ref": "Left/Tooth"}}]}]})");
    const GameObject* arena = Resources::Load<GameObject>("Prefabs/Arena/Arena");
    ASSERT_NE(arena, nullptr) << Resources::TryLoad("Prefabs/Arena/Arena").ErrorText();

    // Children keep the order of the file: 0 is Left, 1 the unnamed Saw, 2 the Watcher.
    const GameObject& left = arena->transform().GetChild(0)->gameObject();
    EXPECT_EQ(left.name(), "Left");
    EXPECT_EQ(left.tag(), "Weapon");
    EXPECT_EQ(left.transform().localPosition(), Vector3(-3, 0, 0)); // overridden
    // Left has its own Probe from the template, and its target must be Left's Tooth, not the
    // template's or the second saw's.
    EXPECT_EQ(left.GetComponent<Probe>()->target.get(), &left.transform().Find("Tooth")->gameObject());

    const GameObject& second = arena->transform().GetChild(1)->gameObject();
    // Without a name of its own, a nested copy keeps the template's name, with no (Clone) added as
    // Instantiate does.
    EXPECT_EQ(second.name(), "Saw");
    EXPECT_FALSE(second.activeSelf());
    EXPECT_EQ(second.transform().localPosition(), Vector3(0, 1, 0)); // the template's own
    EXPECT_NE(second.transform().Find("Extra"), nullptr);
    // Components listed beside the prefab key are added to the template's own: Saw has no Marker,
    // so this one comes from the arena file.
    EXPECT_EQ(second.GetComponent<Marker>()->value, 5);

    const GameObject& watcher = arena->transform().GetChild(2)->gameObject();
    // The path is followed from the arena's root and uses the overridden name: Left/Tooth reaches
    // into the first nested copy, although its template is called Saw.
    EXPECT_EQ(watcher.GetComponent<Probe>()->target.get(), &left.transform().Find("Tooth")->gameObject());
}

// Naming itself in a field is harmless, as the field just points at the one template. A child that
// is a copy of the whole prefab would contain another such child, and so on without end, so the
// loader has to refuse it.
TEST_F(PrefabLoading, PrefabMayNameItselfButNotContainItself) {
    WriteResource("Prefabs/Spawner/Spawner", R"({"components": [{"$type": "TestProbe",
        "prefab": {"prefab": "Prefabs/Spawner/Spawner"}}]})");
    const GameObject* spawner = Resources::Load<GameObject>("Prefabs/Spawner/Spawner");
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->GetComponent<Probe>()->prefab.get(), spawner);

    WriteResource("Prefabs/Loop/Loop", R"({"children": [{"prefab": "Prefabs/Loop/Loop"}]})");
    LoadResult loop = Resources::TryLoad("Prefabs/Loop/Loop");
    EXPECT_FALSE(loop.ok());
    // The text is searched for anywhere in the errors, since the file path comes before it and
    // other problems may follow.
    EXPECT_NE(
        loop.ErrorText().find("/children/0/prefab: prefab \"Prefabs/Loop/Loop\" contains a copy of itself"),
        std::string::npos)
        << loop.ErrorText();
}

TEST_F(PrefabLoading, LazyPrefabLoadsOnFirstUseAndReportsWhatIsMissing) {
    WriteResource("Prefabs/Blade/Blade", R"({"components": [{"$type": "TestProbe",
        "lazyPrefab": {"prefab": "Prefabs/Arena/Arena"}}]})");
    const GameObject* blade = Resources::Load<GameObject>("Prefabs/Blade/Blade");
    ASSERT_NE(blade, nullptr); // the missing arena does not stop the blade from loading
    // Held by reference so that the failing and the later successful Get go through the same field
    // of the template.
    const AssetRef<GameObject>& lazy = blade->GetComponent<Probe>()->lazyPrefab;

    // Get tries the load now, fails, and logs both the prefab's path and the reason.
    EXPECT_EQ(lazy.Get(), nullptr);
    EXPECT_TRUE(log.Contains("cannot load prefab \"Prefabs/Arena/Arena\""));
    EXPECT_TRUE(log.Contains(Resources::FilePath("Prefabs/Arena/Arena") + ": file not found"));

    // The file appears only after the failed attempt. The next Get must find it, so a failure may
    // not be remembered.
    WriteResource("Prefabs/Arena/Arena", R"({"name": "Arena"})");
    ASSERT_NE(lazy.Get(), nullptr);
    EXPECT_EQ(lazy.Get(), Resources::Load<GameObject>("Prefabs/Arena/Arena"));
}

TEST_F(PrefabLoading, WrongKindAndMissingFileGiveNull) {
    WriteResource("GameTable", R"({"$type": "TestTable"})");
    WriteResource("Prefabs/Blade/Blade", R"({})");
    // The file loads well but holds the other kind; Load checks the kind, logs the mismatch and
    // returns null.
    EXPECT_EQ(Resources::Load<GameObject>("GameTable"), nullptr);
    EXPECT_TRUE(log.Contains("Resources: \"GameTable\" is a TestTable, not a prefab"));
    EXPECT_EQ(Resources::Load<Table>("Prefabs/Blade/Blade"), nullptr);
    EXPECT_TRUE(log.Contains("Resources: \"Prefabs/Blade/Blade\" is a prefab, not a TestTable"));

    // A missing file is the caller's to report; the result still says what was looked for.
    log.Clear();
    EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Nothing/Nothing"), nullptr);
    // The log was cleared just before, so any line here would come from the missing file.
    EXPECT_EQ(log.lines().size(), 0u);
    LoadResult missing = Resources::TryLoad("Prefabs/Nothing/Nothing");
    // The missing flag lets a caller tell an absent file from one that exists but is broken.
    EXPECT_TRUE(missing.missing);
    EXPECT_EQ(missing.ErrorText(), Resources::FilePath("Prefabs/Nothing/Nothing") + ": file not found");
}
