// runewake: the game's command line. For now it knows what it is; the game grows behind it.
#include <CLI/CLI.hpp>

#include <cstdio>

int main(int argc, char** argv) {
    CLI::App app{"Runewake: steer a mage through endless waves, level up, and evolve your spells."};
    app.set_version_flag("--version", std::string("runewake ") + RUNEWAKE_VERSION);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    }
    std::puts("Runewake " RUNEWAKE_VERSION ": a top-down action game; the playable build is on its way.");
    return 0;
}
