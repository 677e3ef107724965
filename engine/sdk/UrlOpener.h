#pragma once

#include <string>
#include <vector>

namespace engine::sdk {

/// Opens web pages (the store page, the privacy policy) in the system's browser. Only http and
/// https addresses are opened; anything else is refused with an error line. Headless runs record
/// the request instead of opening it. Main thread.
class UrlOpener {
public:
    /// True when `url` was opened (or, headless, recorded).
    static bool Open(const std::string& url);
    /// An http or https address without spaces or control characters.
    static bool IsWebAddress(const std::string& url);
    /// Every address opened or recorded since the last reset, in order.
    static const std::vector<std::string>& Requests();
    static void Reset();
};

} // namespace engine::sdk
