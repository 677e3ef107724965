/*
 * Gives each test its own content folder under the temporary directory, points the engine at it
 * and removes it afterwards. Tests fill the folder through Write before they load anything.
 */
#include "tests/engine/content/ContentTest.h"

#include "engine/core/Application.h"
#include "tests/engine/content/ContentTestTypes.h"

#include <fstream>
#include <unistd.h>

namespace contenttest {

void ContentTest::SetUp() {
    EngineTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // Parameterised tests have slashes in their names, which would turn the folder name into a
    // nested path.
    for (char& c : name)
        if (c == '/') c = '-';
    dir = std::filesystem::temp_directory_path() /
          ("floatfall-content-" + std::to_string(getpid()) + "-" + name);
    // Process ids are reused, so a run that broke off may have left a folder of this name.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "resources");
    engine::Application::SetContentDirectory(dir.string());
    // The log is static and would otherwise still hold lines from the test before.
    Probe::awakeLog.clear();
}

void ContentTest::TearDown() {
    // The engine fixture is torn down first, while the content folder still exists.
    EngineTest::TearDown();
    std::filesystem::remove_all(dir);
}

void ContentTest::Write(const std::string& relative, const std::string& text) {
    const std::filesystem::path file = dir / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

} // namespace contenttest
