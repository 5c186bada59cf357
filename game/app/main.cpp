// Entry point: parses the command line and runs the game.
#include <iostream>
#include <stdexcept>

#include "engine/core/prefab.h"
#include "game/app/game_app.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The whole list is searched before anything is parsed, so a help flag in any position prints
    // the usage and exits with 0.
    for (const auto& a : args)
        if (a == "--help" || a == "-h") {
            std::cout << lw::AppUsage();
            return 0;
        }
    // Parsing sits inside the try as well, so a bad option ends like a failed run.
    try {
        return lw::RunApp(lw::ParseAppOptions(args));
    } catch (const lw::ContentError& e) {
        std::cerr << "laneway: bad content: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "laneway: " << e.what() << "\n";
        return 2;
    }
}
