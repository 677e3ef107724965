#pragma once

#include <cstddef>
#include <string>

namespace engine {

/// A whole file mapped read-only: only the pages that are read take memory, and the system may
/// drop them again, where a copy on the heap would hold all of it for the life of the process.
class MappedFile {
public:
    MappedFile() = default;
    /// Maps `path`; an empty mapping when it cannot be opened, is empty or cannot be mapped.
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

private:
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace engine
