#include "engine/content/ContentCheck.h"

#include "engine/content/ContentPath.h"
#include "engine/content/ResourceCache.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

namespace {

// JSON files below `folder`, as paths relative to it without ".json", sorted.
std::vector<std::string> JsonFilesUnder(const fs::path& folder, bool recursive) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return out;
    auto add = [&](const fs::directory_entry& e) {
        if (e.is_regular_file() && e.path().extension() == ".json") {
            fs::path relative = fs::relative(e.path(), folder, ec);
            out.push_back(relative.replace_extension().generic_string());
        }
    };
    if (recursive)
        for (const auto& e : fs::recursive_directory_iterator(folder, ec))
            add(e);
    else
        for (const auto& e : fs::directory_iterator(folder, ec))
            add(e);
    std::sort(out.begin(), out.end());
    return out;
}

// Restores the content folder and drops what the check loaded, however the check ends.
class CheckScope {
public:
    explicit CheckScope(const std::string& dir) : previous_(Application::contentDirectory()) {
        Resources::UnloadAll();
        Application::SetContentDirectory(dir);
    }
    ~CheckScope() {
        Resources::UnloadAll();
        Application::SetContentDirectory(previous_);
    }
    CheckScope(const CheckScope&) = delete;
    CheckScope& operator=(const CheckScope&) = delete;

private:
    std::string previous_;
};

struct TemplateExpectation {
    std::type_index type;
    std::string className;
    std::string pattern;
};

std::vector<TemplateExpectation>& TemplateExpectations() {
    static std::vector<TemplateExpectation> expectations;
    return expectations;
}

std::string ExpandPattern(std::string pattern, const std::string& name) {
    for (auto at = pattern.find("{0}"); at != std::string::npos; at = pattern.find("{0}", at + name.size()))
        pattern.replace(at, 3, name);
    return pattern;
}

// Every class the code opens from a template is registered and has its template.
void CheckTemplateExpectations(ContentCheckReport& report) {
    for (const TemplateExpectation& e : TemplateExpectations()) {
        const TypeInfo* type = TypeRegistry::Find(e.type);
        if (!type) {
            report.errors.push_back("class " + e.className + " is made from the template \"" + e.pattern +
                                    "\" but is not registered for content");
            continue;
        }
        const std::string path = ExpandPattern(e.pattern, type->name);
        if (!Resources::Exists(path))
            report.errors.push_back(Resources::FilePath(path) + ": missing, the template of " + type->name);
        else if (LoadResult t = Resources::TryLoad(path); t.ok() && !dynamic_cast<GameObject*>(t.value))
            report.errors.push_back(Resources::FilePath(path) + ": a data asset, not the template of " +
                                    type->name);
    }
}

std::vector<ContentRule>& Rules() {
    static std::vector<ContentRule> rules;
    return rules;
}

} // namespace

bool ExpectTemplate(std::type_index type, std::string className, const char* pattern) {
    auto& expectations = TemplateExpectations();
    for (const TemplateExpectation& e : expectations)
        if (e.type == type && e.pattern == pattern) return true;
    expectations.push_back({type, std::move(className), pattern});
    return true;
}

bool AddContentRule(ContentRule rule) {
    Rules().push_back(std::move(rule));
    return true;
}

ContentCheckReport CheckContent(const std::string& contentDirectory) {
    ContentCheckReport report;
    std::error_code ec;
    if (!fs::is_directory(fs::path(contentDirectory) / "resources", ec)) {
        report.errors.push_back(contentDirectory + ": no resources folder (is this a content folder?)");
        return report;
    }
    CheckScope scope(contentDirectory);
    auto append = [&](const std::vector<LoadProblem>& problems) {
        for (const LoadProblem& p : problems)
            report.errors.push_back(p.Text());
    };

    for (const std::string& path : JsonFilesUnder(fs::path(contentDirectory) / "resources", true)) {
        ++report.files;
        if (!IsSafeContentPath(path)) {
            report.errors.push_back(Resources::FilePath(path) + ": the file name cannot be a resource path");
            continue;
        }
        append(Resources::TryLoad(path).problems);
    }

    std::vector<ContentReader::Deferred> deferred = ResourceCache::Instance().DeferredReferences();
    for (const std::string& name : JsonFilesUnder(fs::path(contentDirectory) / "scenes", false)) {
        ++report.files;
        Scene scene(-1, name);
        const SceneFileResult result = LoadSceneFile(scene, name, false);
        append(result.problems);
        deferred.insert(deferred.end(), result.value.deferred.begin(), result.value.deferred.end());
    }

    for (const ContentReader::Deferred& d : deferred) {
        if (!Resources::Exists(d.path)) {
            report.notes.push_back(d.where + ": " + d.kind + " \"" + d.path +
                                   "\" does not exist yet (it is loaded only when used)");
            continue;
        }
        const LoadResult<Object*> target = Resources::TryLoad(d.path);
        if (!target.ok()) continue; // its own errors are listed already
        const bool isPrefab = dynamic_cast<GameObject*>(target.value) != nullptr;
        if (isPrefab != (d.kind == "prefab"))
            report.errors.push_back(d.where + ": \"" + d.path + "\" is " +
                                    (isPrefab ? "a prefab" : "a data asset") + ", not " +
                                    (isPrefab ? "a data asset" : "a prefab"));
    }
    CheckTemplateExpectations(report);
    for (const ContentRule& rule : Rules())
        rule(report);
    std::sort(report.notes.begin(), report.notes.end());
    report.notes.erase(std::unique(report.notes.begin(), report.notes.end()), report.notes.end());
    return report;
}

int RunContentCheck(const std::string& contentDirectory, std::ostream& out) {
    const ContentCheckReport report = CheckContent(contentDirectory);
    for (const std::string& e : report.errors)
        out << "error: " << e << '\n';
    for (const std::string& n : report.notes)
        out << "note: " << n << '\n';
    out << contentDirectory << ": " << report.files << " files checked, " << report.errors.size()
        << " errors, " << report.notes.size() << " notes\n";
    return report.ok() ? 0 : 1;
}

} // namespace engine
