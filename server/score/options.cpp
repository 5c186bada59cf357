// Command-line parsing; every option is listed in HelpText().
#include "server/score/options.h"

#include <string_view>

#include "engine/base/option_values.h"

namespace lw::score {

// Walks the arguments once, left to right, writing each value straight into an Options that starts
// with the defaults, so a repeated option keeps its last value. Options without a value are
// handled first, and the rest share one step that fetches the value and one that reports a bad
// one. Rules that involve two options wait until the loop is over, so their order on the command
// line does not matter. On failure nothing is returned and the error text is set, which main
// prints.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (name == "--help" || name == "-h") {
            // Parsing goes on after this, so a later mistake on the same line is reported instead
            // of the help.
            options.help = true;
            continue;
        }
        // Must be tested before the value is fetched, or the flag would swallow the argument after
        // it.
        if (name == "--quiet") {
            options.http.log = false;
            continue;
        }
        // Protects the read of argv[++i] below: with "--db" as the only argument, i is 1 and argc
        // is 2, so there is no value to take.
        if (i + 1 >= argc) {
            error = "missing value after " + std::string(name);
            return std::nullopt;
        }
        // Taken as it stands, even when it begins with a dash, and skipped by the loop because i
        // moves on.
        const std::string_view value = argv[++i];
        // Stays true for the options that accept any text; a wrong path or connection string shows
        // up only when it is used.
        bool ok = true;
        if (name == "--listen") {
            ok = ReadHostPort(value, options.http.host, options.http.port);
        } else if (name == "--db") {
            options.dbFile = value;
        } else if (name == "--pg") {
            options.pgConninfo = value;
        } else if (name == "--base") {
            options.service.base = NormaliseBase(value);
        } else if (name == "--offers") {
            options.offersFile = value;
        } else if (name == "--threads") {
            // 0 is allowed and means one thread per processor.
            ok = ReadWholeNumber(value, options.http.threads);
        } else if (name == "--timeout") {
            // The number is stored before it is compared with 0. A refused value does no harm,
            // since the options are then not returned.
            ok = ReadWholeNumber(value, options.http.timeoutSeconds) && options.http.timeoutSeconds > 0;
        } else if (name == "--max-body") {
            ok = ReadWholeNumber(value, options.http.maxBody);
        } else if (name == "--max-connections") {
            ok = ReadWholeNumber(value, options.http.maxConnections) && options.http.maxConnections > 0;
        } else if (name == "--per-address-connections") {
            ok = ReadWholeNumber(value, options.http.perAddressConnections);
        } else if (name == "--rate") {
            // 0 passes because it turns the limit off; the burst below must be at least 1 even
            // then.
            ok = ReadWholeNumber(value, options.http.ratePerSecond) && options.http.ratePerSecond >= 0;
        } else if (name == "--burst") {
            ok = ReadWholeNumber(value, options.http.rateBurst) && options.http.rateBurst >= 1;
        } else if (name == "--tls-cert") {
            options.http.tlsCertFile = value;
        } else if (name == "--tls-key") {
            options.http.tlsKeyFile = value;
        } else if (name == "--max-score") {
            ok = ReadWholeNumber(value, options.service.limits.maxScore);
        } else if (name == "--max-increment") {
            ok = ReadWholeNumber(value, options.service.limits.maxIncrement);
        } else {
            error = "unknown option " + std::string(name) + " (see --help)";
            return std::nullopt;
        }
        if (!ok) {
            error = "bad value for " + std::string(name) + ": " + std::string(value);
            return std::nullopt;
        }
    }
    // True when exactly one of the two is empty. An option given with an empty value counts as not
    // given.
    if (options.http.tlsCertFile.empty() != options.http.tlsKeyFile.empty()) {
        error = "give --tls-cert and --tls-key together";
        return std::nullopt;
    }
    // main looks at pgConninfo first, so without this check a --db given beside it would be
    // ignored silently.
    if (!options.dbFile.empty() && !options.pgConninfo.empty()) {
        error = "give --db or --pg, not both";
        return std::nullopt;
    }
    return options;
}

std::string HelpText() {
    // A raw string, printed exactly as laid out here, including its final newline. It ends at the
    // first closing parenthesis followed by a quote, so the text must not contain that pair. The
    // defaults are typed by hand and have to follow the settings structs: 16 * 1024 there is 16384
    // here.
    return R"(Usage: laneway-score [options]

The Laneway score service: score posts, world, country and multiplayer lists,
and the daily mission and challenge offers, as form POSTs to
  BASE/PostScoreKQ.php  BASE/GetScoreKQ.php  BASE/GetScoreCountryKQ.php
  BASE/GetDataMultiplayerKQ.php  BASE/GetMissions.php  BASE/GetChallenge.php
and, for browsers, the leaderboard page as GETs of BASE (or BASE/leaderboard)
and its JSON at BASE/leaderboard.json

Options:
  --listen HOST:PORT      address to serve on (default 127.0.0.1:8080;
                          IPv6 as [::1]:8080; port 0 picks a free one)
  --db FILE               SQLite database (default score.db in the data
                          folder, $XDG_DATA_HOME/laneway or ~/.local/share/laneway)
  --pg CONNINFO           use PostgreSQL instead, e.g. "host=/run/postgresql dbname=laneway"
  --base PATH             URL folder of the scripts (default /)
  --offers FILE           daily offers file (default content/online/offers.json)
  --tls-cert FILE         serve https with this PEM certificate (chain) ...
  --tls-key FILE          ... and this PEM private key; both or neither
  --threads N             HTTP worker threads (default: one per processor)
  --timeout SECONDS       idle connection timeout and whole-request deadline (default 10)
  --max-body BYTES        largest request body (default 16384)
  --max-connections N     open connections in all (default 4096)
  --per-address-connections N
                          open connections per client address (default 64)
  --rate N                requests per second per client address, 0 for no
                          limit (default 20)
  --burst N               requests a client address may make at once (default 120)
  --max-score N           highest score accepted (default 100000000)
  --max-increment N       highest win, lose or fail increment per post (default 100)
  --quiet                 no request log
  -h, --help              this text

Each request is logged to stderr as one line: client address, method, path,
status, body bytes and time taken. SIGTERM or SIGINT answers the posts in
flight and stops.
)";
}

}  // namespace lw::score
