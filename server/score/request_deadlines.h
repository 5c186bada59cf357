// The whole-request deadline of every open connection. libmicrohttpd's own
// timeout only measures idleness, which each trickled header byte resets, so
// a sweeper thread shuts the socket of any connection whose request is not
// complete in time.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace lw::score {

class RequestDeadlines {
public:
    explicit RequestDeadlines(std::chrono::milliseconds limit);
    ~RequestDeadlines();
    RequestDeadlines(const RequestDeadlines&) = delete;
    RequestDeadlines& operator=(const RequestDeadlines&) = delete;

    // A new connection on socket `fd`: its first request starts now.
    void Opened(const void* connection, int fd);
    // Before its socket is closed; the sweeper never touches it afterwards.
    void Closed(const void* connection);
    // The connection's next request starts now.
    void Restart(const void* connection);
    // Its request has arrived whole: what remains is the service's own work.
    void Arrived(const void* connection);
    // Ends the sweeper; safe to call more than once.
    void Stop();

private:
    using Clock = std::chrono::steady_clock;
    struct Watch {
        int fd = -1;
        Clock::time_point deadline;
        bool armed = true;
    };

    void Run();

    const std::chrono::milliseconds limit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::unordered_map<const void*, Watch> watches_;
    std::thread thread_;
};

}  // namespace lw::score
