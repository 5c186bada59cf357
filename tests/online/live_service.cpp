// Starting the service in-process on SQLite in a temporary folder, and
// running the client's frames until an answer arrives.
#include "tests/online/live_service.h"

#include <chrono>
#include <cstdlib>

#include "game/core/modules.h"
#include "game/core/deployment_settings.h"
#include "game/core/save_load_data.h"
#include "tests/score/loopback_http.h"

namespace lw::testing {
namespace {

// Runs the score service in-process over a store in a temporary folder, and gives tests a client
// world that is stepped until an answer arrives. LiveService stacks store, service and server,
// each built on the one before. ClientWorld points the process-wide SaveLoadData at its own
// preferences, so the world built last decides which store is read. Post and List turn the
// client's callbacks into return values by way of RunUntil.
std::filesystem::path TempFolder() {
    char pattern[] = "/tmp/laneway-online-XXXXXX";
    return mkdtemp(pattern) ? pattern : "";
}

}  // namespace

LiveService::LiveService() : folder_(TempFolder()) {
    store_ = score::OpenSqliteStore(folder_ / "score.db");
    score::ServiceSettings settings;
    service_ = std::make_unique<score::ScoreService>(*store_, score::Offers::Parse(R"({"missionKinds": 1,
        "challengeLetters": "A", "missions": [], "challenges": []})"), settings, [] { return std::int64_t{20000}; });
    server_ = std::make_unique<score::HttpServer>(*service_, score::LoopbackHttp(2));
}

LiveService::~LiveService() {
    // Reverse order of construction, since each part was built on the one reset after it; the
    // folder goes last because the database file lies in it.
    server_.reset();
    service_.reset();
    store_.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

std::string LiveService::Base() const { return "http://127.0.0.1:" + std::to_string(server_->Port()) + "/"; }

void LiveService::UseInGame() const {
    DeploymentSettings settings;
    settings.scoreServiceBase = Base();
    UseDeployment(settings);
}

ClientWorld::ClientWorld(DeviceIdentity device, const std::string& country) : folder_(TempFolder()) {
    prefs_ = std::make_unique<Preferences>(folder_);
    SaveLoadData::UseStore(prefs_.get());
    SaveLoadData::khoaBiMat = SaveLoadData::KeyFromDeviceId(device.id);
    if (!country.empty()) SaveLoadData::SaveData(ScoreClient::kCountryKey, country, true);
    http_ = CreateCurlHttpClient();
    client_ = &world_.Create("ScoreClient").AddBehaviour<ScoreClient>(*http_, std::move(device));
    world_.Step(1.0 / 60.0);
}

ClientWorld::~ClientWorld() {
    // Detached before the preferences are freed, so SaveLoadData does not keep a dangling pointer.
    // This clears the store for the whole process: a caller that had its own in use must set it
    // again.
    SaveLoadData::UseStore(nullptr);
    prefs_.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

bool ClientWorld::RunUntil(const std::function<bool()>& done) {
    // The limit is real time, while each pass steps the world by a fixed 1/60 s.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        http_->Poll();
        world_.Step(1.0 / 60.0);
    }
    return true;
}

std::optional<bool> ClientWorld::Post() {
    std::optional<bool> acknowledged;
    client_->PostScore([&](bool ok) { acknowledged = ok; });
    RunUntil([&] { return acknowledged.has_value(); });
    return acknowledged;
}

std::optional<std::vector<protocol::ScoreEntry>> ClientWorld::List(ScoreList list) {
    // Kept apart from rows because nullopt is also a possible answer, not just the sign of a
    // timeout.
    bool arrived = false;
    std::optional<std::vector<protocol::ScoreEntry>> rows;
    client_->GetList(list, [&](std::optional<std::vector<protocol::ScoreEntry>> r) {
        rows = std::move(r);
        arrived = true;
    });
    if (!RunUntil([&] { return arrived; })) ADD_FAILURE() << "list did not arrive";
    return rows;
}

}  // namespace lw::testing
