#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

/// What the content check found.
struct ContentCheckReport {
    int files = 0;
    std::vector<std::string> errors;
    /// Lazy references (AssetRef) whose file does not exist yet: an error only when the game uses them.
    std::vector<std::string> notes;
    bool ok() const { return errors.empty(); }
};

/// What game code assumes of the content beyond each file's own fields (an arena has its spawn
/// points, a template carries the components a system calls). Runs after every file has loaded,
/// while the resources are still loaded (scene files can be built again, unwoken, with
/// LoadSceneFile), and appends each problem to `report.errors`, naming file, path and problem.
using ContentRule = std::function<void(ContentCheckReport& report)>;
/// Adds `rule` to every later content check; game libraries add theirs as they load. Returns true
/// so that it can initialise a static.
bool AddContentRule(ContentRule rule);
/// A rule: each of `paths` is a resource the game cannot start without.
ContentRule RequireResources(std::vector<std::string> paths);
/// A rule for another file the game reads (settings, a manifest): `check` is the code that reads it,
/// given the content folder, and returns its problems, each naming the file (a missing file is one).
ContentRule CheckFileWith(std::function<std::vector<std::string>(const std::string& contentDirectory)> check);

/// Loads every resource (<dir>/resources/**/*.json) and builds every scene file (<dir>/scenes/*.json,
/// without waking anything), then confirms the target of every lazy reference. Resources loaded before
/// are dropped first and again afterwards, so each file is read fresh. Files are visited in name order.
/// Then applies every rule added with AddContentRule. A lazy reference whose target is missing is a note
/// while its folder exists or it is one of the templates still to be made, listed in
/// <dir>/settings/ContentCheck.json as {"templatesToCome": [resource paths]}; otherwise it is an
/// error, since it can never load.
ContentCheckReport CheckContent(const std::string& contentDirectory);

/// Records that code makes objects of `type` (C++ class `className`) from the prefab at `pattern`,
/// where "{0}" stands for the type's registered name ("Prefabs/{0}/{0}"); the content check then
/// confirms that the type is registered and that its template exists. Returns true, for use in a
/// static initialiser, so the expectation is known before any of that code runs.
bool ExpectTemplate(std::type_index type, std::string className, const char* pattern);

/// `floatfall --check-content`: runs the check and prints every error, every note and a summary line
/// to `out`. Returns the process exit code: 0 when there is no error, 1 otherwise.
int RunContentCheck(const std::string& contentDirectory, std::ostream& out);

} // namespace engine
