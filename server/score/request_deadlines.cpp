// The sweeper: a few times per deadline, shut down the sockets that are late.
// Shutting down (not closing) leaves the descriptor to libmicrohttpd, which
// sees the end of the stream and cleans the connection up on its own thread.
#include "server/score/request_deadlines.h"

#include <sys/socket.h>

#include <algorithm>

namespace lw::score {

RequestDeadlines::RequestDeadlines(std::chrono::milliseconds limit)
    : limit_(limit), thread_([this] { Run(); }) {}

RequestDeadlines::~RequestDeadlines() { Stop(); }

void RequestDeadlines::Opened(const void* connection, int fd) {
    std::lock_guard lock(mutex_);
    watches_[connection] = {fd, Clock::now() + limit_, true};
}

void RequestDeadlines::Closed(const void* connection) {
    std::lock_guard lock(mutex_);
    watches_.erase(connection);
}

void RequestDeadlines::Restart(const void* connection) {
    std::lock_guard lock(mutex_);
    const auto it = watches_.find(connection);
    if (it == watches_.end()) return;
    it->second.deadline = Clock::now() + limit_;
    it->second.armed = true;
}

void RequestDeadlines::Arrived(const void* connection) {
    std::lock_guard lock(mutex_);
    const auto it = watches_.find(connection);
    if (it != watches_.end()) it->second.armed = false;
}

void RequestDeadlines::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void RequestDeadlines::Run() {
    const auto period = std::clamp<std::chrono::milliseconds>(limit_ / 4, std::chrono::milliseconds(20),
                                                               std::chrono::milliseconds(1000));
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, period, [this] { return stopping_; })) {
        const Clock::time_point now = Clock::now();
        for (auto& [connection, watch] : watches_) {
            if (!watch.armed || now < watch.deadline) continue;
            // Under the lock: Closed() cannot run, so the descriptor is still this connection's.
            shutdown(watch.fd, SHUT_RDWR);
            watch.armed = false;
        }
    }
}

}  // namespace lw::score
