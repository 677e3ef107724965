#pragma once

#include "tests/support/EngineTest.h"

#include <filesystem>
#include <string>

namespace contenttest {

/// A fresh, empty content folder per test (in the temporary directory), made the engine's content
/// directory; files are written into it by the test.
class ContentTest : public testsupport::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes `text` to <content>/<relative> (folders made as needed).
    void Write(const std::string& relative, const std::string& text);
    /// Writes <content>/resources/<path>.json.
    void WriteResource(const std::string& path, const std::string& text) {
        Write("resources/" + path + ".json", text);
    }
    std::string File(const std::string& relative) const { return (dir / relative).string(); }

    std::filesystem::path dir;
};

} // namespace contenttest
