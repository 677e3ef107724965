#pragma once

#include "tests/support/EngineTest.h"

#include <string>

namespace testsupport {

/// EngineTest with the preference store on disk, in a fresh temporary data directory that is
/// also Application::persistentDataPath(); the directory is removed after the test.
class PrefsTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Closes the store and opens it again from its file, as a restart of the game would.
    void ReopenStore();
    const std::string& dataDirectory() const { return dataDirectory_; }
    /// The database file inside dataDirectory().
    std::string databasePath() const;

private:
    std::string dataDirectory_;
    std::string previousDataPath_;
};

} // namespace testsupport
