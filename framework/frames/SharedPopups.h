#pragma once

#include <string>

namespace tarvix::common {

/// The generic popups as the layers below the screens open them (the advertisements' consent popup
/// and their "Ads not load!" notice): the screens that draw the popups register an implementation
/// when their library loads, so that nothing below them includes a screen.
class SharedPopups {
public:
    /// A notice over the current frame, which it pauses: `message` with an OK button and no actions.
    virtual void Notice(const std::string& message) = 0;
    /// The consent popup over the current frame, which it pauses; nothing without a frame stack.
    virtual void Consent() = 0;

    /// Through the registered popups; an error in the log when none are (a program without screens).
    static void ShowNotice(const std::string& message);
    static void ShowConsent();
    /// A later registration replaces an earlier one.
    static void Register(SharedPopups& popups);

protected:
    ~SharedPopups() = default;
};

} // namespace tarvix::common
