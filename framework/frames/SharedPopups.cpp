#include "framework/frames/SharedPopups.h"

#include "engine/core/Log.h"

namespace tarvix::common {

namespace {
// A function's static, not a global: the screens register while their library loads, possibly before
// this library's globals are made.
SharedPopups*& Registered() {
    static SharedPopups* popups = nullptr;
    return popups;
}
} // namespace

void SharedPopups::ShowNotice(const std::string& message) {
    if (SharedPopups* popups = Registered())
        popups->Notice(message);
    else
        engine::Log::Error("SharedPopups: no popups registered for the notice \"{}\"", message);
}

void SharedPopups::ShowConsent() {
    if (SharedPopups* popups = Registered())
        popups->Consent();
    else
        engine::Log::Error("SharedPopups: no popups registered for the consent popup");
}

void SharedPopups::Register(SharedPopups& popups) {
    Registered() = &popups;
}

} // namespace tarvix::common
