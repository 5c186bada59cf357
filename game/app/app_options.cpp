// Command-line parsing with strict numbers and a usage text.
#include "game/app/app_options.h"

#include <charconv>
#include <stdexcept>

namespace lw {
namespace {

// Turns the argument list into AppOptions in one pass, left to right, and throws a runtime_error
// with a readable message at the first argument it can't take. Options with a value pull it from
// the list through a small lambda, and numbers go through a strict parser. Settings meant for the
// deployment aren't interpreted here but rewritten as "--name=value" strings and collected in
// order. Rules that span two options are checked once the pass is over.
template <class T>
T ParseNumber(const std::string& option, const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it can't use, so "12x" converts to 12 with ptr at
    // the x; comparing ptr with end refuses it. Empty text, a leading space or "+", and a number
    // too large for T are refused too.
    if (ec != std::errc() || ptr != end) throw std::runtime_error(option + " needs a whole number, got \"" + text + "\"");
    return value;
}

}  // namespace

// The text is kept by hand beside the parser, so a new option or a changed default must be entered
// here as well.
std::string AppUsage() {
    return "usage: laneway [options]\n"
           "  --headless            no window, no audio, no network; fixed 1/60 s frames\n"
           "  --seed N              random seed (default 1)\n"
           "  --store DIR           folder of the progress store (default $XDG_DATA_HOME/laneway)\n"
           "  --device-id ID        device id to use instead of the generated one\n"
           "  --script FILE         run a script of commands (see README)\n"
           "  --dump FILE           write the game state as JSON at the end\n"
           "  --record FILE         write the run as a script that replays it (windowed runs\n"
           "                        always keep the last one as last-run.lw in the data folder)\n"
           "  --frames N            stop after N frames\n"
           "  --autoplay            a built-in player runs the track\n"
           "  --scene NAME          game (default) or engine-test\n"
           "  --content DIR         the content folder (default: found beside the program)\n"
           "  --score-url URL       base address of the score service (enables the network headless)\n"
           "  --rooms HOST:PORT     the room service for races (enables the network headless;\n"
           "                        implies --realtime)\n"
           "  --realtime            headless frames take real time, so two games' waits match\n"
           "  --privacy-url URL     address of the privacy page\n"
           "  --game-name NAME      the product name shown in texts\n"
           "  --rewarded-video ANSWER  grant, decline or unavailable (default): how videos end\n"
           "  --mute                no audio device\n"
           "  --help                this text\n";
}

AppOptions ParseAppOptions(const std::vector<std::string>& args) {
    AppOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop's own step then passes it; call it once per option.
        // The next argument is taken whatever it looks like: "--store --mute" sets the store to
        // "--mute". The reference a stays on the option's name, so messages still name the option
        // after i has moved.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::runtime_error(a + " needs a value");
            return args[++i];
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--seed") o.seed = ParseNumber<std::uint64_t>(a, value());
        else if (a == "--store") o.store = value();
        else if (a == "--device-id") {
            o.deviceId = value();
            // An empty deviceId is the field's default, so an explicit empty one couldn't be told
            // from none given.
            if (o.deviceId.empty()) throw std::runtime_error("--device-id must not be empty");
        } else if (a == "--script") o.script = value();
        else if (a == "--dump") o.dump = value();
        else if (a == "--record") o.record = value();
        else if (a == "--frames") {
            o.frames = ParseNumber<long>(a, value());
            // Zero is allowed, and the optional keeps it apart from no limit given.
            if (*o.frames < 0) throw std::runtime_error("--frames must not be negative");
        } else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--scene") {
            o.scene = value();
            if (o.scene != "game" && o.scene != "engine-test")
                throw std::runtime_error("--scene must be game or engine-test");
        } else if (a == "--content") o.content = value();
        else if (a == "--score-url") {
            // A repeated option appends a second string here, while the plain fields simply keep
            // the last value.
            o.deployment.push_back("--score-service=" + value());
            o.online = true;
        } else if (a == "--rooms") {
            o.deployment.push_back("--rooms=" + value());
            o.online = true;
            o.realtime = true;
        } else if (a == "--realtime") o.realtime = true;
        else if (a == "--privacy-url") o.deployment.push_back("--privacy-page=" + value());
        else if (a == "--game-name") o.deployment.push_back("--game-name=" + value());
        else if (a == "--rewarded-video") o.deployment.push_back("--rewarded-video=" + value());
        else if (a == "--mute") o.mute = true;
        else throw std::runtime_error("unknown option " + a + " (see --help)");
    }
    // Checked after the loop so that the order of the two options doesn't matter.
    if (o.autoplay && !o.record.empty())
        throw std::runtime_error("--record records a player's input; an autoplayed run replays from its --seed alone");
    return o;
}

}  // namespace lw
