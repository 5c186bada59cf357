// The real score service on an ephemeral loopback port, with the game's own
// client in a small world: what the client tests drive.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/http/http.h"
#include "engine/prefs/preferences.h"
#include "game/online/score_client.h"
#include "server/score/http_server.h"
#include "server/score/score_service.h"

namespace lw::testing {

class LiveService {
public:
    LiveService();
    ~LiveService();
    std::string Base() const;  // "http://127.0.0.1:PORT/"
    // Points the game's links at the service.
    void UseInGame() const;

private:
    std::filesystem::path folder_;
    std::unique_ptr<score::ScoreStore> store_;
    std::unique_ptr<score::ScoreService> service_;
    std::unique_ptr<score::HttpServer> server_;
};

// A world holding a ScoreClient on a real HTTP client, and the store it reads
// the country from.
class ClientWorld {
public:
    explicit ClientWorld(DeviceIdentity device, const std::string& country = "VN");
    ~ClientWorld();
    ScoreClient& Client() { return *client_; }
    // Runs frames (world and HTTP) until `done` holds or five seconds pass.
    bool RunUntil(const std::function<bool()>& done);
    // A post and its acknowledgement, run to completion; nullopt on timeout.
    std::optional<bool> Post();
    std::optional<std::vector<protocol::ScoreEntry>> List(ScoreList list);

private:
    std::filesystem::path folder_;
    std::unique_ptr<Preferences> prefs_;
    World world_;
    std::unique_ptr<HttpClient> http_;
    ScoreClient* client_ = nullptr;
};

}  // namespace lw::testing
