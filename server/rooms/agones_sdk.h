// The few Agones SDK calls a game-server process makes, over the SDK
// sidecar's local HTTP endpoint: Ready once serving, Health every few
// seconds, Shutdown when stopping. Allocation is the orchestrator's.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace lw::rooms {

class AgonesSdk {
public:
    // base: "http://127.0.0.1:PORT", PORT from AGONES_SDK_HTTP_PORT (9358 when unset).
    explicit AgonesSdk(std::string base);
    ~AgonesSdk();  // stops the health beat and reports Shutdown

    static std::string DefaultBase();
    void Ready();

private:
    bool Post(const char* path);
    std::string base_;
    std::atomic<bool> stop_{false};
    std::thread health_;
};

}  // namespace lw::rooms
