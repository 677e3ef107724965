#include "app/RunOptions.h"
#include "app/HeadlessRunner.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    floatfall::RunOptions options;
    CLI::App cli{"Floatfall: the last one standing on the floating platforms wins."};
    cli.add_flag("--headless", options.headless, "Run without a window or sound");
    cli.add_option("--frames", options.frames, "Frames to run, then exit (0: until quit)")->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", options.seed, "Seed of the game's random generator");
    CLI11_PARSE(cli, argc, argv);
    return floatfall::RunHeadless(options);
}
