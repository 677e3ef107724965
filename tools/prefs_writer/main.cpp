// The other side of tools/prefs-kill-test: earns one coin after another in a data folder's preference
// store, exactly as the game writes it, and prints each balance once it is committed; or checks what
// a killed run left behind.

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceDatabase.h"
#include "engine/prefs/PreferenceFile.h"
#include "engine/prefs/Preferences.h"

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <cstdint>
#include <iostream>
#include <string>

namespace {

// Long enough to spill over several pages, so that a torn write would show.
std::string TextFor(std::int32_t coins) {
    std::string text;
    while (text.size() < 6000)
        text += std::to_string(coins) + ";";
    return text;
}

[[noreturn]] void EarnForever(const std::string& dataDir) {
    engine::Preferences::Open(dataDir);
    for (int n = 1;; ++n) {
        const std::int32_t coins = engine::Preferences::GetInt("COIN") + 1;
        engine::Preferences::SetInt("COIN", coins);
        engine::Preferences::SetString("COIN_TEXT", TextFor(coins));
        if (n % 64 == 0) engine::Preferences::Save();
        if (engine::Preferences::heldChanges() != 0) continue; // not on disk yet: not reported
        // One write per line, so that a kill never leaves half a number behind.
        const std::string line = std::to_string(coins) + "\n";
        if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(4);
    }
}

int Verify(const std::string& dataDir) {
    auto opened = engine::PreferenceDatabase::OpenFile(engine::PreferenceFile::PathIn(dataDir),
                                                       engine::PreferenceDatabase::Access::ReadOnly);
    if (!opened.database) {
        std::cout << "cannot open: " << opened.reason << '\n';
        return 1;
    }
    const std::string integrity = opened.database->IntegrityCheck();
    const auto coin = opened.database->Read("COIN");
    const auto text = opened.database->Read("COIN_TEXT");
    if (integrity != "ok" || !coin || !text) {
        std::cout << "broken: integrity " << integrity << ", COIN " << (coin ? "present" : "missing") << '\n';
        return 1;
    }
    const std::int32_t coins = std::get<std::int32_t>(*coin);
    const std::string& stored = std::get<std::string>(*text);
    if (stored != TextFor(coins) && stored != TextFor(coins - 1)) {
        std::cout << "broken: the text matches neither the balance " << coins << " nor the one before\n";
        return 1;
    }
    std::cout << coins << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Earns coins in a preference store until killed, or checks the store it left."};
    std::string dataDir;
    bool verify = false;
    cli.add_option("--data-dir", dataDir, "The data folder")->required();
    cli.add_flag("--verify", verify, "Print the balance if the store is intact (exit 1 otherwise)");
    CLI11_PARSE(cli, argc, argv);
    engine::Log::SetConsoleLevel(spdlog::level::err);
    if (verify) return Verify(dataDir);
    EarnForever(dataDir);
}
