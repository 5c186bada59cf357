// laneway-score: the score service executable. Opens the storage, starts the
// HTTP server and runs until SIGTERM or SIGINT.
#include <csignal>
#include <cstdio>
#include <stdexcept>

#include "engine/prefs/preferences.h"
#include "server/score/http_server.h"
#include "server/score/options.h"
#include "server/score/score_service.h"
#include "server/score/score_store.h"

// Turns the command line into a store, a service on top of it and a server on top of that, then
// sleeps in sigwait until a stop signal arrives. The three objects are declared in order of
// dependence, so they are destroyed in reverse and each outlives its user. Bad options exit with
// 2, an exception during start or stop with 1, help and a normal stop with 0.
int main(int argc, char** argv) {
    using namespace lw::score;
    std::string error;
    const auto options = ParseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "laneway-score: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }

    // Blocked before any thread starts, so that only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        std::unique_ptr<ScoreStore> store;
        if (!options->pgConninfo.empty()) {
            store = OpenPostgresStore(options->pgConninfo);
        } else {
            const std::filesystem::path file =
                options->dbFile.empty() ? lw::DefaultDataFolder() / "score.db" : std::filesystem::path(options->dbFile);
            store = OpenSqliteStore(file);
        }
        // The day is passed as a function that reads the clock when called, so a service running
        // past midnight UTC can move on to the next offers.
        ScoreService service(*store, Offers::Load(options->offersFile), options->service,
                             [] { return DayNumber(std::chrono::system_clock::now()); });
        HttpServer server(service, options->http);
        // Prints the server's own port, as the requested one may be 0.
        std::fprintf(stderr, "laneway-score: serving %s on %s:%u (%s, %s)\n", options->service.base.c_str(),
                     options->http.host.c_str(), server.Port(), options->http.tlsCertFile.empty() ? "http" : "https",
                     options->pgConninfo.empty() ? "sqlite" : "postgres");
        int signal = 0;
        sigwait(&stopSignals, &signal);
        std::fprintf(stderr, "laneway-score: signal %d, stopping\n", signal);
        // Stops while service and store still exist, since the queued posts need both.
        server.Stop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "laneway-score: %s\n", e.what());
        return 1;
    }
    return 0;
}
