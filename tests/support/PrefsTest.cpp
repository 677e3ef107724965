/*
 * Moves the preference store of the base fixture onto disk, in a temporary directory made for the
 * test and removed after it.
 */
#include "tests/support/PrefsTest.h"

#include "engine/core/Application.h"
#include "engine/prefs/PreferenceFile.h"
#include "engine/prefs/Preferences.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace testsupport {

void PrefsTest::SetUp() {
    EngineTest::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "floatfall-prefs-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real directory name only after this
    // call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "cannot make a temporary data directory";
    dataDirectory_ = pattern;
    previousDataPath_ = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath(dataDirectory_);
    engine::Preferences::Open(dataDirectory_);
}

void PrefsTest::TearDown() {
    engine::Preferences::Close();
    engine::Application::SetPersistentDataPath(previousDataPath_);
    std::error_code ec;
    // The name is still empty if SetUp stopped at its assertion; the error code keeps a failed
    // removal from throwing.
    if (!dataDirectory_.empty()) std::filesystem::remove_all(dataDirectory_, ec);
    EngineTest::TearDown();
}

void PrefsTest::ReopenStore() {
    engine::Preferences::Open(dataDirectory_);
}

std::string PrefsTest::databasePath() const {
    return engine::PreferenceFile::PathIn(dataDirectory_);
}

} // namespace testsupport
