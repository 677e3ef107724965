/*
 * Checks a web address, records it and hands it to SDL unless the run is headless. A refused
 * address never reaches the list.
 */
#include "engine/sdk/UrlOpener.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace engine::sdk {
namespace {

std::vector<std::string>& RequestList() {
    static std::vector<std::string> requests;
    return requests;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() > prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char wanted, char seen) {
               // std::tolower is undefined for negative values, hence the cast.
               return std::tolower(static_cast<unsigned char>(seen)) == wanted;
           });
}

} // namespace

bool UrlOpener::IsWebAddress(const std::string& url) {
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

bool UrlOpener::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Error("Open URL refused: only http and https addresses open, not \"{}\"", url);
        return false;
    }
    // Recorded before SDL is asked, so an address that SDL fails to open is still listed.
    RequestList().push_back(url);
    if (Application::isHeadless()) {
        Log::Info("Open URL (headless, recorded): {}", url);
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("Open URL failed: {}: {}", url, SDL_GetError());
        return false;
    }
    return true;
}

// This is the live list, not a copy: later calls to Open and Reset change it.
const std::vector<std::string>& UrlOpener::Requests() {
    return RequestList();
}
void UrlOpener::Reset() {
    RequestList().clear();
}

} // namespace engine::sdk
