/*
 * Checks a content folder by loading it: first the JSON files under resources, then the scenes,
 * then the references those left unloaded, the expected templates and the registered rules.
 * Loading comes first because it gathers the deferred references that are resolved afterwards.
 * Findings go into one ContentCheckReport, as errors or as notes, and a problem in one file does
 * not stop the rest. ExpectTemplate and AddContentRule fill lists that last for the whole process,
 * so they must be called before CheckContent to have an effect. RunContentCheck prints the report
 * and turns it into an exit code.
 */
#include "engine/content/ContentCheck.h"

#include "engine/content/ContentPath.h"
#include "engine/content/JsonFile.h"
#include "engine/content/ResourceCache.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

namespace {

// JSON files below `folder`, as paths relative to it without ".json", sorted; each by the name it
// has in the folder, a link included. What cannot be listed (a link loop, a folder that cannot be
// read) becomes an error naming it.
std::vector<std::string> JsonFilesUnder(const fs::path& folder, bool recursive,
                                        std::vector<std::string>& errors) {
    std::vector<std::string> out;
    std::error_code ec;
    // A folder that does not exist gives an empty list and no error, so content without scenes
    // passes.
    if (!fs::is_directory(folder, ec)) return out;
    auto add = [&](const fs::directory_entry& e) {
        if (e.path().extension() != ".json") return;
        std::error_code fileError;
        if (e.is_regular_file(fileError)) {
            // For the folder "c/resources", "c/resources/Prefabs/Hero.json" becomes
            // "Prefabs/Hero". Only the last extension goes: "a.b.json" becomes "a.b".
            out.push_back(e.path().lexically_relative(folder).replace_extension().generic_string());
        } else if (fileError) {
            errors.push_back(e.path().string() + ": cannot be read: " + fileError.message());
        }
    };
    // The iterator's constructor reports through the same ec, so a folder that cannot be opened
    // skips the loop and is reported below. An error while advancing ends the walk, but the names
    // found so far are kept.
    auto walk = [&](auto iterator) {
        for (; !ec && iterator != decltype(iterator)(); iterator.increment(ec))
            add(*iterator);
        if (ec) errors.push_back(folder.string() + ": cannot be listed: " + ec.message());
    };
    if (recursive)
        walk(fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec));
    else
        walk(fs::directory_iterator(folder, ec));
    // Directory order is unspecified; sorting makes the files load and report in the same order on
    // each run.
    std::sort(out.begin(), out.end());
    return out;
}

// Restores the content folder and drops what the check loaded, however the check ends.
class CheckScope {
public:
    // previous_ is read before the folder changes. Unloading first keeps resources cached from the
    // old folder from answering for files of the checked one.
    explicit CheckScope(const std::string& dir) : previous_(Application::contentDirectory()) {
        Resources::UnloadAll();
        Application::SetContentDirectory(dir);
    }
    ~CheckScope() {
        Resources::UnloadAll();
        Application::SetContentDirectory(previous_);
    }
    // A second copy would unload and restore the folder twice.
    CheckScope(const CheckScope&) = delete;
    CheckScope& operator=(const CheckScope&) = delete;

private:
    std::string previous_;
};

// Relative to the content folder, and outside the two folders whose files CheckContent loads.
constexpr const char* CheckSettings = "settings/ContentCheck.json";

// The templates the check settings list as still to be made; problems with the file go to `errors`.
std::vector<std::string> TemplatesToCome(const std::string& contentDirectory,
                                         std::vector<std::string>& errors) {
    const std::string file = contentDirectory + "/" + CheckSettings;
    const LoadResult<nlohmann::json> json = JsonFile::Read(file, file);
    // The settings file is optional: without it no template counts as still to come.
    if (json.missing) return {};
    if (!json.ok()) {
        for (const LoadProblem& p : json.problems)
            errors.push_back(p.Text());
        return {};
    }
    std::vector<std::string> templates;
    const auto list = json.value.is_object() ? json.value.find("templatesToCome") : json.value.end();
    // The object must hold this one key and nothing else, so a misspelled key is reported instead
    // of being ignored. The tests run left to right, and list is used only once it is known to
    // point at a value.
    const bool shaped =
        json.value.is_object() && json.value.size() == 1 && list != json.value.end() && list->is_array() &&
        std::all_of(list->begin(), list->end(), [](const nlohmann::json& v) { return v.is_string(); });
    if (!shaped) {
        errors.push_back(file + ": expected {\"templatesToCome\": [resource paths]}");
        return {};
    }
    // Every entry was tested to be a string above, so get cannot throw here.
    for (const auto& path : *list)
        templates.push_back(path.get<std::string>());
    return templates;
}

// A class and the pattern of its template's path. className serves the message for an unregistered
// class; otherwise the registry's name is used.
struct TemplateExpectation {
    std::type_index type;
    std::string className;
    std::string pattern;
};

// Created on the first call, so registrations made during static initialisation work in whatever
// order the source files are initialised.
std::vector<TemplateExpectation>& TemplateExpectations() {
    static std::vector<TemplateExpectation> expectations;
    return expectations;
}

// "Prefabs/{0}/{0}" with "Hero" becomes "Prefabs/Hero/Hero": the first match is at 8, and the
// search goes on at 12, behind the inserted name. A name that itself contained "{0}" would
// therefore not be expanded again.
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
            // The pattern is filled with the registered name, so without one there is no path to
            // look for.
            continue;
        }
        const std::string path = ExpandPattern(e.pattern, type->name);
        // A template that is there but fails to load adds nothing here; only a missing file or one
        // holding something other than a GameObject does.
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

// The same class and pattern registered again are kept once, with the first className; one class
// may have several patterns. The constant result lets a call initialise a static variable.
bool ExpectTemplate(std::type_index type, std::string className, const char* pattern) {
    auto& expectations = TemplateExpectations();
    for (const TemplateExpectation& e : expectations)
        if (e.type == type && e.pattern == pattern) return true;
    expectations.push_back({type, std::move(className), pattern});
    return true;
}

// Rules run in the order they were added, and one added twice runs twice.
bool AddContentRule(ContentRule rule) {
    Rules().push_back(std::move(rule));
    return true;
}

ContentRule RequireResources(std::vector<std::string> paths) {
    // The rule owns its paths and looks them up only when it runs, in the content folder set at
    // that time.
    return [paths = std::move(paths)](ContentCheckReport& report) {
        for (const std::string& path : paths)
            if (!Resources::Exists(path))
                report.errors.push_back(Resources::FilePath(path) +
                                        ": file not found (the game cannot start without it)");
    };
}

ContentRule
CheckFileWith(std::function<std::vector<std::string>(const std::string& contentDirectory)> check) {
    return [check = std::move(check)](ContentCheckReport& report) {
        // Counts as one file, whatever number of problems the check returns.
        ++report.files;
        std::vector<std::string> problems = check(Application::contentDirectory());
        report.errors.insert(report.errors.end(), problems.begin(), problems.end());
    };
}

ContentCheckReport CheckContent(const std::string& contentDirectory) {
    ContentCheckReport report;
    std::error_code ec;
    // Returns before CheckScope is made, so a wrong folder leaves the loaded resources and the
    // current folder untouched.
    if (!fs::is_directory(fs::path(contentDirectory) / "resources", ec)) {
        report.errors.push_back(contentDirectory + ": no resources folder (is this a content folder?)");
        return report;
    }
    // Must live to the end of the function: the loads, lookups and rules below all work on the
    // folder it sets.
    CheckScope scope(contentDirectory);
    auto append = [&](const std::vector<LoadProblem>& problems) {
        for (const LoadProblem& p : problems)
            report.errors.push_back(p.Text());
    };

    for (const std::string& path :
         JsonFilesUnder(fs::path(contentDirectory) / "resources", true, report.errors)) {
        ++report.files;
        if (!IsSafeContentPath(path)) {
            report.errors.push_back(Resources::FilePath(path) + ": the file name cannot be a resource path");
            continue;
        }
        append(Resources::TryLoad(path).problems);
    }

    // Taken only after the loop above, since the cache has these references from the files loaded
    // so far. The scenes add theirs below.
    std::vector<ContentReader::Deferred> deferred = ResourceCache::Instance().DeferredReferences();
    for (const std::string& name :
         JsonFilesUnder(fs::path(contentDirectory) / "scenes", false, report.errors)) {
        ++report.files;
        Scene scene(-1, name);
        const SceneFileResult result = LoadSceneFile(scene, name, false);
        append(result.problems);
        deferred.insert(deferred.end(), result.value.deferred.begin(), result.value.deferred.end());
    }

    const std::vector<std::string> templatesToCome = TemplatesToCome(contentDirectory, report.errors);

    // In the order of the files and fields that name them, whatever order the cache holds them in.
    std::stable_sort(
        deferred.begin(), deferred.end(),
        [](const ContentReader::Deferred& a, const ContentReader::Deferred& b) { return a.where < b.where; });
    for (const ContentReader::Deferred& d : deferred) {
        if (!Resources::Exists(d.path)) {
            const fs::path folder = fs::path(Resources::FilePath(d.path)).parent_path();
            const bool toCome =
                std::find(templatesToCome.begin(), templatesToCome.end(), d.path) != templatesToCome.end();
            // A missing target is only a note when the settings list it or its folder exists.
            // "Prefabs/Arena/Arena" is thus an error only if it is unlisted and there is no folder
            // Prefabs/Arena.
            if (toCome || fs::is_directory(folder, ec))
                report.notes.push_back(d.where + ": " + d.kind + " \"" + d.path +
                                       "\" does not exist yet (it is loaded only when used)");
            else
                report.errors.push_back(d.where + ": " + d.kind + " \"" + d.path +
                                        "\" does not exist (no folder " + folder.string() + ")");
            continue;
        }
        const LoadResult<Object*> target = Resources::TryLoad(d.path);
        if (!target.ok()) continue; // its own errors are listed already
        const bool isPrefab = dynamic_cast<GameObject*>(target.value) != nullptr;
        // Both sides agree for a prefab named as "prefab" and for a data asset named as "asset".
        // An "asset" reference to a GameObject gives true != false and is reported.
        if (isPrefab != (d.kind == "prefab"))
            report.errors.push_back(d.where + ": \"" + d.path + "\" is " +
                                    (isPrefab ? "a prefab" : "a data asset") + ", not " +
                                    (isPrefab ? "a data asset" : "a prefab"));
    }
    CheckTemplateExpectations(report);
    // Run while the checked folder is still set; a rule may add errors, notes and files to the
    // same report.
    for (const ContentRule& rule : Rules())
        rule(report);
    // unique removes only neighbouring duplicates, so the notes are sorted first. Errors keep the
    // order in which they were found.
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
    // Notes are printed and counted, but the exit code follows report.ok() alone.
    return report.ok() ? 0 : 1;
}

} // namespace engine
