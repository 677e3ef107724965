// Writes every sound clip of the game as a WAV file: ./dev sounds (or floatfall_sounds DIR).

#include "engine/audio/WavFile.h"
#include "tools/sounds/Recipes.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    CLI::App app{"Synthesises the game's sound clips into WAV files (mono, 16-bit, 22050 Hz)."};
    std::string outputDir = "content/sounds";
    std::string only;
    app.add_option("output", outputDir, "folder to write into")->capture_default_str();
    app.add_option("--only", only, "write just the clip of this name");
    // The macro itself returns from main on bad arguments or --help, before any folder is created.
    CLI11_PARSE(app, argc, argv);

    // With ec passed in, the filesystem calls report failure through it instead of throwing; an
    // existing folder is no error.
    std::error_code ec;
    std::filesystem::create_directories(outputDir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", outputDir.c_str(), ec.message().c_str());
        return 1;
    }
    int written = 0;
    std::uintmax_t totalBytes = 0;
    for (const sounds::Recipe& recipe : sounds::AllRecipes()) {
        // An empty filter lets every recipe through; skipping before make() saves synthesising
        // unwanted clips.
        if (!only.empty() && only != recipe.name) continue;
        const sounds::Signal signal = recipe.make();
        const std::string path =
            (std::filesystem::path(outputDir) / (std::string(recipe.name) + ".wav")).string();
        std::string error;
        // The first failed write ends the run; clips written before it stay on disk.
        if (!engine::WriteWavFile(path, signal.ToPcm16(), 1, sounds::SampleRate, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        // A failed size query only affects the report: the size shows as 0 and the clip still
        // counts as written.
        const auto bytes = std::filesystem::file_size(path, ec);
        totalBytes += ec ? 0 : bytes;
        std::printf("%-16s %6.2f s %8ju bytes  %s\n", recipe.name, signal.seconds(), ec ? 0 : bytes,
                    recipe.what);
        ++written;
    }
    // Makes a mistyped --only name end in an error rather than a silent success.
    if (written == 0) {
        std::fprintf(stderr, "no clip is called \"%s\"\n", only.c_str());
        return 1;
    }
    std::printf("%d clips, %ju bytes in %s\n", written, totalBytes, outputDir.c_str());
    return 0;
}
