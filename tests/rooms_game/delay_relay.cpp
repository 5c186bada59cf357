// A UDP relay on loopback that holds every datagram for a fixed time each
// way, so two games on one machine meet through a room service as phones on
// a slow network do: long enough apart that both random joins can fail.
//   delay_relay SERVICE_PORT DELAY_MS   (prints "relaying on 127.0.0.1:PORT")
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

int BoundSocket(const sockaddr_in& address) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        std::perror("delay_relay: socket");
        std::exit(1);
    }
    return fd;
}

struct Held {
    Clock::time_point due;
    int fd;
    sockaddr_in to;
    std::string bytes;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: delay_relay SERVICE_PORT DELAY_MS\n");
        return 2;
    }
    const sockaddr_in service = Loopback(static_cast<std::uint16_t>(std::atoi(argv[1])));
    const auto delay = std::chrono::milliseconds(std::atoi(argv[2]));

    const int front = BoundSocket(Loopback(0));
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    getsockname(front, reinterpret_cast<sockaddr*>(&bound), &length);
    std::fprintf(stderr, "delay relay: relaying on 127.0.0.1:%d\n", ntohs(bound.sin_port));

    // One socket toward the service per game, so the service sees each as its own peer.
    std::map<std::uint16_t, int> towardService;  // game's port → socket
    std::map<int, sockaddr_in> gameOf;           // socket → game's address
    std::deque<Held> held;                       // one delay for all: due in order
    std::vector<char> buffer(65536);

    for (;;) {
        std::vector<pollfd> fds{{front, POLLIN, 0}};
        for (const auto& [fd, game] : gameOf) fds.push_back({fd, POLLIN, 0});
        int wait = -1;
        if (!held.empty()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(held.front().due - Clock::now());
            wait = static_cast<int>(std::max<long>(0, left.count()));
        }
        poll(fds.data(), fds.size(), wait);

        for (const pollfd& p : fds) {
            if (!(p.revents & POLLIN)) continue;
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            const ssize_t n = recvfrom(p.fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (n < 0) continue;
            const std::string bytes(buffer.data(), static_cast<std::size_t>(n));
            if (p.fd == front) {
                auto out = towardService.find(ntohs(from.sin_port));
                if (out == towardService.end()) {
                    out = towardService.emplace(ntohs(from.sin_port), BoundSocket(Loopback(0))).first;
                    gameOf[out->second] = from;
                }
                held.push_back({Clock::now() + delay, out->second, service, bytes});
            } else {
                held.push_back({Clock::now() + delay, front, gameOf[p.fd], bytes});
            }
        }
        while (!held.empty() && held.front().due <= Clock::now()) {
            const Held& h = held.front();
            sendto(h.fd, h.bytes.data(), h.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&h.to), sizeof h.to);
            held.pop_front();
        }
    }
}
