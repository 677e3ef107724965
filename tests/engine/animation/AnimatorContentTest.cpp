/*
 * Feeds an Animator its controller as JSON through the reflected fields, the way content reaches
 * it, and checks both the states it then runs and the errors bad content gives. The fixture's Read
 * looks a field up by name and hands it the shared reader, which tracks the path of the value
 * being read and puts that path before each error. One test then drives the states by a parameter
 * and writes the transitions back out; the other goes through a table of faulty values.
 */
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace engine;
using nlohmann::json;

namespace {

/// Collects errors with their JSON path, as the content loader reports them.
class RecordingReader final : public FieldReader {
public:
    void Error(const std::string& problem) override {
        // Joins the open segments: "states", "[0]" and "pose" become "states[0].pose". An index
        // gets no dot before it, and front() needs every segment after the first to be non-empty.
        std::string at;
        for (const std::string& s : path_)
            at += (at.empty() || s.front() == '[' ? "" : ".") + s;
        errors.push_back(at + ": " + problem);
    }
    // Push and Pop must come in pairs, or later errors carry leftover segments in their path.
    void Push(std::string segment) override { path_.push_back(std::move(segment)); }
    void Pop() override { path_.pop_back(); }
    // No reference resolves here, so these tests can only read content that holds none.
    Object* ResolveReference(const json&) override { return nullptr; }

    std::vector<std::string> errors;

private:
    std::vector<std::string> path_;
};

class NullWriter final : public FieldWriter {
public:
    json WriteReference(const Object*) override { return nullptr; }
};

class AnimatorContent : public testsupport::EngineTest {
protected:
    // The assertions leave only this helper, not the calling test, so after a failed lookup the
    // test goes on with the field unread.
    void Read(Animator& a, const std::string& field, const json& value) {
        const TypeInfo* type = TypeRegistry::Find("Animator");
        ASSERT_NE(type, nullptr);
        const FieldInfo* info = type->FindField(field);
        ASSERT_NE(info, nullptr) << field;
        reader.Push(field);
        info->Read(a, value, reader);
        reader.Pop();
    }
    RecordingReader reader;
};

} // namespace

TEST_F(AnimatorContent, AControllerReadFromContentDrivesTheStates) {
    GameObject* go = GameObject::Create("skin");
    // The object stays inactive while its fields are filled, so the Animator is first active with
    // its whole controller in place.
    go->SetActive(false);
    Animator* a = go->AddComponent<Animator>();
    Read(*a, "parameters", json::parse(R"([{"name": "speed", "type": "Float"}])"));
    Read(*a, "states", json::parse(R"([{"name": "Still", "pose": "None"},
                                        {"name": "Stride", "pose": "Walk", "length": 0.4}])"));
    Read(*a, "transitions", json::parse(R"([
        {"from": "Still", "to": "Stride", "conditions": [{"parameter": "speed", "mode": "Greater", "threshold": 0.1}]},
        {"from": "Stride", "to": "Still", "conditions": [{"parameter": "speed", "mode": "Less", "threshold": 0.1}],
         "blendSeconds": 0.2}])"));
    Read(*a, "speed", 1.5);
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(reader.errors.empty()) << reader.errors.front();
    go->SetActive(true);

    // 1 is above the threshold of 0.1, so a single frame must take the transition from Still to
    // Stride.
    a->SetFloat("speed", 1.f);
    Frames(1);
    EXPECT_EQ(a->currentState(), "Stride");
    // The component's own speed field and the parameter named "speed" are separate: setting the
    // parameter to 1 leaves the field at 1.5.
    EXPECT_EQ(a->speed, 1.5f);

    // Written back out, the controller reads the same.
    NullWriter writer;
    const json written = TypeRegistry::Find("Animator")->FindField("transitions")->Write(*a, writer);
    // The expected value is a float because 0.2f widened to double differs from the double 0.2.
    EXPECT_EQ(written[1]["blendSeconds"], 0.2f);
    EXPECT_EQ(written[0]["conditions"][0]["mode"], "Greater");
}

TEST_F(AnimatorContent, BadControllerContentIsReportedWithItsPath) {
    GameObject* go = GameObject::Create("skin");
    Animator* a = go->AddComponent<Animator>();
    struct Case {
        const char* field;
        const char* value;
        const char* error;
    };
    // Each value holds one fault: an unknown enum name, a misspelt key, a missing name, a length
    // of exactly 0, a wrong JSON type or a missing part. The last row also checks nesting, where
    // the path runs through two arrays.
    const Case cases[] = {
        {"states", R"([{"name": "A", "pose": "Fly"}])", "states[0].pose: unknown value \"Fly\""},
        {"states", R"([{"name": "A", "lenght": 2}])", "states[0].lenght: unknown field \"lenght\""},
        {"states", R"([{"pose": "Idle"}])", "states[0]: an animator state needs a non-empty \"name\""},
        {"states", R"([{"name": "A", "length": 0}])",
         "states[0]: the \"length\" of an animator state must be above 0"},
        {"parameters", R"([{"name": "x", "type": "Vector"}])",
         "parameters[0].type: unknown value \"Vector\""},
        {"parameters", R"(["x"])", "parameters[0]: expected an animator parameter object, found string"},
        {"transitions", R"([{"from": "A", "to": "B"}])",
         "transitions[0]: an animator transition needs a condition"},
        {"transitions", R"([{"from": "A", "to": "B", "conditions": [{"mode": "If"}]}])",
         "transitions[0].conditions[0]: an animator condition needs a non-empty \"parameter\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The reader is shared by all cases, so old errors must go before the count below means
        // anything.
        reader.errors.clear();
        Read(*a, c.field, json::parse(c.value));
        // Exactly one error: a fault must be neither missed nor reported twice. It also guards the
        // index in the next check.
        ASSERT_EQ(reader.errors.size(), 1u);
        EXPECT_NE(reader.errors[0].find(c.error), std::string::npos) << reader.errors[0];
    }
}
