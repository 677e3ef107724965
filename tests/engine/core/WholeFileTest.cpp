/*
 * Two ways of getting at a whole file, reading it into a buffer and mapping it, are checked
 * against the same bytes on disk. Each test writes into its own temporary folder, which is made
 * before the test and removed after it. Missing, empty and directory paths are covered too, as is
 * handing a mapping from one owner to another.
 */
#include "engine/core/FileRead.h"
#include "engine/core/MappedFile.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// A file per case in a fresh folder: empty, one byte, and one that spans several pages.
class WholeFileTest : public ::testing::Test {
protected:
    // The test name keeps tests out of each other's folder, and clearing it first removes what an
    // interrupted run may have left.
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() /
            ("floatfall-whole-file-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string Write(const std::string& name, const std::string& bytes) {
        const auto path = folder / name;
        testsupport::WriteFile(path, bytes);
        return path.string();
    }
    std::filesystem::path folder;
};

// Gives 0, 131, 11 and so on, repeating every 251 bytes. That does not divide a 4096-byte page, so
// pages swapped or read twice would show.
std::string Pattern(std::size_t size) {
    std::string out(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        out[i] = static_cast<char>((i * 131) % 251);
    return out;
}

} // namespace

TEST_F(WholeFileTest, ReadAndMappedGiveTheFileExactly) {
    for (const std::string& bytes : {std::string("x"), Pattern(3 * 4096 + 17)}) {
        const std::string path = Write("file.bin", bytes);
        const auto read = ReadFileBytes(path);
        ASSERT_TRUE(read);
        EXPECT_EQ(std::string(read->begin(), read->end()), bytes);
        EXPECT_EQ(read->capacity(), bytes.size()) << "no room beyond the file";
        const MappedFile mapped(path);
        ASSERT_EQ(mapped.size(), bytes.size());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapped.data()), mapped.size()), bytes);
    }
}

TEST_F(WholeFileTest, MissingAndEmptyFiles) {
    const std::string missing = (folder / "missing.bin").string();
    EXPECT_FALSE(ReadFileBytes(missing));
    EXPECT_TRUE(MappedFile(missing).empty());
    const std::string empty = Write("empty.bin", "");
    // Reading tells an empty file from a missing one, by a result without bytes against no result;
    // a mapping is empty for both.
    ASSERT_TRUE(ReadFileBytes(empty));
    EXPECT_TRUE(ReadFileBytes(empty)->empty());
    EXPECT_TRUE(MappedFile(empty).empty());
    EXPECT_FALSE(ReadFileBytes(folder.string())) << "a folder is not a file";
    EXPECT_TRUE(MappedFile(folder.string()).empty());
}

TEST_F(WholeFileTest, AMappingMovesWithItsOwner) {
    const std::string bytes = Pattern(5000);
    MappedFile first(Write("moved.bin", bytes));
    const unsigned char* data = first.data();
    // The mapping changes hands instead of being made again, so the address must stay the same.
    MappedFile second(std::move(first));
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second.data(), data);
    MappedFile third;
    third = std::move(second);
    EXPECT_EQ(third.data(), data);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(third.data()), third.size()), bytes);
}
