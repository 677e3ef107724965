#include "engine/core/Shutdown.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct Step {
    std::string name;
    std::function<void()> run;
};

// Leaked on purpose: a static destructor must not be where shutdown work could end up.
std::vector<Step>& Steps() {
    static auto* steps = new std::vector<Step>();
    return *steps;
}

} // namespace

void Shutdown::Add(const std::string& name, std::function<void()> step) {
    auto& steps = Steps();
    if (std::any_of(steps.begin(), steps.end(), [&](const Step& s) { return s.name == name; })) return;
    steps.push_back({name, std::move(step)});
}

void Shutdown::Run() {
    // A step may register another (closing one store opens nothing, but be safe): run until empty.
    while (!Steps().empty()) {
        Step step = std::move(Steps().back());
        Steps().pop_back();
        step.run();
    }
}

} // namespace engine
