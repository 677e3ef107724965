#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// The container of a recorded match: a header of "key: value" lines that a person can read with
/// any pager, then a blank line, then the recording itself as compressed bytes guarded by their
/// length and checksum. The container knows nothing of what the bytes mean.
struct ReplayFile {
    /// First line of every replay: "floatfall replay <version>".
    static constexpr std::string_view Magic = "floatfall replay";
    /// Raised whenever the meaning of the bytes changes; a reader refuses other versions.
    static constexpr int Version = 1;
    /// No recording comes anywhere near this; a damaged length cannot make the reader allocate more.
    static constexpr std::size_t LargestBody = 256u << 20;

    std::vector<std::pair<std::string, std::string>> header;
    std::string body;

    /// The value of `key` in the header; empty when absent.
    std::string Header(std::string_view key) const;
    /// Sets `key` (line breaks in `value` become spaces, so the header stays one line a key).
    void SetHeader(std::string_view key, std::string_view value);

    std::string Encode() const;

    struct Decoded {
        enum class Status { Ok, Damaged, OtherVersion };
        Status status = Status::Ok;
        /// What is wrong, in one line (empty when Ok).
        std::string error;
        bool ok() const { return status == Status::Ok; }
    };
    /// Reads `bytes` into `out`; never throws, whatever the bytes are.
    static Decoded Decode(std::string_view bytes, ReplayFile& out);
};

} // namespace engine
