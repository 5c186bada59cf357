// The command line of laneway-score.
#pragma once

#include <optional>
#include <string>

#include "server/score/http_server.h"
#include "server/score/score_service.h"

namespace lw::score {

struct Options {
    HttpSettings http;
    ServiceSettings service;
    std::string dbFile;  // empty: score.db in the data folder
    std::string pgConninfo;
    std::string offersFile = "content/online/offers.json";
    bool help = false;
};

// The options, or nothing with `error` set.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error);
std::string HelpText();

}  // namespace lw::score
