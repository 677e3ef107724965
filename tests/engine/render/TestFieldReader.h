#pragma once

#include "engine/core/Reflection.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace rendertest {

/// Collects the errors of FieldTraits reads, outside any content file.
class TestFieldReader final : public engine::FieldReader {
public:
    explicit TestFieldReader(std::string contentDirectory = {})
        : contentDirectory_(std::move(contentDirectory)) {}
    void Error(const std::string& problem) override { errors.push_back(problem); }
    void Push(std::string) override {}
    void Pop() override {}
    engine::Object* ResolveReference(const nlohmann::json&) override { return nullptr; }
    const std::string& contentDirectory() const override {
        return contentDirectory_.empty() ? engine::FieldReader::contentDirectory() : contentDirectory_;
    }
    std::vector<std::string> errors;

private:
    std::string contentDirectory_;
};

/// Writes fields outside any content file; there are no references to name.
class TestFieldWriter final : public engine::FieldWriter {
public:
    nlohmann::json WriteReference(const engine::Object*) override { return nullptr; }
};

} // namespace rendertest
