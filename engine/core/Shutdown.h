#pragma once

#include <functional>
#include <string>

namespace engine {

/// Work that must be done before the process exits, while the log and every service still stand
/// (the preference store writing what it holds). main runs it through a ShutdownGuard; nothing of
/// it is left to static destructors, whose order across files is undefined.
class Shutdown {
public:
    /// Registers `step` under `name` (once: a name already registered keeps its place). Steps run
    /// in the reverse order of registration, like destructors.
    static void Add(const std::string& name, std::function<void()> step);
    /// Runs every registered step once and forgets it.
    static void Run();
};

/// Runs Shutdown when the scope that owns it ends (main's, so also on an early return).
class ShutdownGuard {
public:
    ShutdownGuard() = default;
    ~ShutdownGuard() { Shutdown::Run(); }
    ShutdownGuard(const ShutdownGuard&) = delete;
    ShutdownGuard& operator=(const ShutdownGuard&) = delete;
};

} // namespace engine
