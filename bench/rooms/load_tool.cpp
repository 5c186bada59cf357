// laneway-rooms-load: many simultaneous two-player rooms streaming at a
// race's rates against a running laneway-rooms, on loopback. Each player
// sends its live picture (about 2 KiB) ten times a second and one procedure
// a second; the tool reports how many arrived and how late.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/rooms/room_client.h"

namespace {

using namespace lw::rooms;
using Clock = std::chrono::steady_clock;

// Sender and receiver live in one process and read the same steady clock, so their times can be
// subtracted directly.
double Now() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

// One client and what it has received. The client is given a pointer to this object as its
// listener, so a Player must stay at its address while connected. The plain fields have no
// locking: the thread that owns the share works with them, and main reads the results after
// joining it.
struct Player : RoomListener {
    std::unique_ptr<RoomClient> client = MakeEnetRoomClient();
    std::uint32_t object = 0;
    bool joined = false;
    long received = 0;
    std::vector<double> delays;
    void OnJoinedRoom() override { joined = true; }
    void OnState(std::uint32_t, const std::string& bytes) override {
        // The sender puts its send time in the first eight bytes of each picture.
        double sent = 0;
        if (bytes.size() >= sizeof sent) std::memcpy(&sent, bytes.data(), sizeof sent);
        delays.push_back(Now() - sent);
        ++received;
    }
};

struct Settings {
    std::string address = "127.0.0.1:5055";
    int rooms = 1000;
    double seconds = 20;
    int threads = 4;
};

// Runs players first to last - 1 on one thread: connect, fill the rooms, report ready, wait for
// go, stream, drain. The range must start at an even index and hold whole rooms, because an odd
// player waits on its predecessor's joined flag, and only this thread services that client.
void RunShare(std::vector<Player>& players, std::size_t first, std::size_t last, const Settings& s,
              std::atomic<int>& ready, std::atomic<bool>& go, std::atomic<bool>& fail) {
    for (std::size_t i = first; i < last; ++i) {
        players[i].client->SetListener(&players[i]);
        // GCC 12 falsely sees an overlap in libstdc++'s inlined "literal" + string.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
        players[i].client->Connect(s.address, "v1.0", "L" + std::to_string(i));
#pragma GCC diagnostic pop
    }
    // Each wait services the whole share, not just the player waited for, so the other connections
    // keep moving.
    auto serviceAll = [&] {
        for (std::size_t i = first; i < last; ++i) players[i].client->Service();
    };
    // One limit for the whole share, not per player. Once it passes, the waits fall through and
    // the first player without a room sets fail, which stops the setup loops of the other threads
    // too.
    const double deadline = Now() + 60;
    // Even players create the room, odd ones join it.
    for (std::size_t i = first; i < last && !fail; ++i) {
        // Players 6 and 7 both get "Load3".
        const std::string room = "Load" + std::to_string(i / 2);
        while (!players[i].client->InLobby() && Now() < deadline) serviceAll();
        if (i % 2 == 0) {
            players[i].client->CreateRoom(room);
        } else {
            while (!players[i - 1].joined && Now() < deadline) serviceAll();
            players[i].client->JoinRoom(room);
        }
        while (!players[i].joined && Now() < deadline) serviceAll();
        if (!players[i].joined) fail = true;
    }
    for (std::size_t i = first; i < last; ++i) players[i].object = players[i].client->Instantiate("PreSyncServer");
    // Counted on failure as well, since main waits for every thread before it looks at fail.
    // Servicing goes on until go, so early shares don't fall silent while others still join.
    ++ready;
    while (!go) serviceAll();
    const double end = Now() + s.seconds;
    std::string picture(2048, 'p');
    // Everyone is due at once, so the first pass sends a picture and a call for each player.
    std::vector<double> nextPicture(last - first, Now()), nextCall(last - first, Now());
    while (Now() < end) {
        const double t = Now();
        for (std::size_t i = first; i < last; ++i) {
            if (t >= nextPicture[i - first]) {
                // t is read once per pass, so the delay also includes the time spent on the
                // players served earlier in it.
                std::memcpy(picture.data(), &t, sizeof t);
                players[i].client->WriteState(players[i].object, picture);
                // Advancing from the due time rather than from t keeps the average at ten a
                // second: a picture due at 0.10 but sent at 0.13 is still followed by one due at
                // 0.20.
                nextPicture[i - first] += 0.1;
            }
            if (t >= nextCall[i - first]) {
                // Adds load only; calls don't enter the reported figures.
                players[i].client->Call(Target::Other, 1, "Tick", {Argument::Text("x")});
                nextCall[i - first] += 1.0;
            }
        }
        serviceAll();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // One more second of servicing lets pictures still on their way be counted.
    const double drain = Now() + 1;
    while (Now() < drain) serviceAll();
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--address") s.address = value;
        else if (name == "--rooms") s.rooms = std::stoi(value);
        else if (name == "--seconds") s.seconds = std::stod(value);
        else if (name == "--threads") s.threads = std::stoi(value);
        else {
            std::fprintf(stderr, "usage: %s [--address HOST:PORT] [--rooms N] [--seconds S] [--threads T]\n", argv[0]);
            return 2;
        }
    }
    // Raises the soft limit on open files to the hard one before any client exists; thousands of
    // sockets would not fit under a common soft limit of 1024.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);

    // Sized once and never resized, because listeners and threads keep pointers into it.
    std::vector<Player> players(static_cast<std::size_t>(s.rooms) * 2);
    std::atomic<int> ready{0};
    std::atomic<bool> go{false}, fail{false};
    std::vector<std::thread> threads;
    // Rounds up in rooms, then doubles: 10 rooms on 4 threads give 3 rooms each, so shares of 6,
    // 6, 6 and 2 players. With 5 rooms only three threads start, which is why the wait below
    // compares with threads.size().
    const std::size_t per = (players.size() / 2 + s.threads - 1) / s.threads * 2;  // whole rooms per thread
    for (std::size_t first = 0; first < players.size(); first += per) {
        const std::size_t last = std::min(players.size(), first + per);
        threads.emplace_back(RunShare, std::ref(players), first, last, std::cref(s), std::ref(ready), std::ref(go),
                             std::ref(fail));
    }
    while (ready < static_cast<int>(threads.size())) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (fail) {
        std::fprintf(stderr, "laneway-rooms-load: not every player reached its room\n");
        // The threads are spinning on go, so without this the joins would never return.
        go = true;
        for (auto& t : threads) t.join();
        return 1;
    }
    std::fprintf(stderr, "laneway-rooms-load: %d rooms, %zu players streaming for %.0f s\n", s.rooms, players.size(),
                 s.seconds);
    go = true;
    for (auto& t : threads) t.join();
    std::vector<double> delays;
    long received = 0;
    for (auto& p : players) {
        received += p.received;
        delays.insert(delays.end(), p.delays.begin(), p.delays.end());
    }
    std::sort(delays.begin(), delays.end());
    // Picks from the sorted delays by truncated index and converts to milliseconds: of 1001
    // delays, p99 is entry 990. No delays gives 0.
    const auto at = [&](double q) { return delays.empty() ? 0 : delays[std::size_t(q * (delays.size() - 1))] * 1000; };
    // Each picture has one receiver, the other player in the room, so arrivals should match sends:
    // 2000 players for 20 s make 400000.
    const double expected = players.size() * s.seconds * 10;
    std::printf("pictures delivered: %ld of about %.0f (%.1f %%), delay p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
                received, expected, 100.0 * received / expected, at(0.5), at(0.99), at(1.0));
    return 0;
}
