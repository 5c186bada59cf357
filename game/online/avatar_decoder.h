// Avatar pictures decoded on a worker thread: a leaderboard of large pictures
// must not stall the frames. Finished pictures are handed over on the main
// thread, between frames, by HandOver().
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/render/image.h"

namespace lw {

class AvatarDecoder {
public:
    using Decode = std::function<std::optional<Image>(const std::vector<std::uint8_t>&)>;

    // `decode` runs on the worker (DecodeAvatar unless a test gives another).
    explicit AvatarDecoder(Decode decode = {});
    // Waits for the picture being decoded; the others are dropped.
    ~AvatarDecoder();
    AvatarDecoder(const AvatarDecoder&) = delete;
    AvatarDecoder& operator=(const AvatarDecoder&) = delete;

    // `done` runs in a later HandOver(), only if a picture came out.
    void Add(std::vector<std::uint8_t> bytes, std::function<void(Image)> done);
    // Runs `done` for each picture finished since the last call; main thread.
    void HandOver();
    // Pictures added and not yet handed over.
    bool Busy() const { return !waiting_.empty(); }

private:
    struct Job {
        std::uint64_t id = 0;
        std::vector<std::uint8_t> bytes;
    };
    struct Finished {
        std::uint64_t id = 0;
        std::optional<Image> picture;
    };

    void Run();

    Decode decode_;
    std::map<std::uint64_t, std::function<void(Image)>> waiting_;  // main thread only
    std::uint64_t nextId_ = 1;

    std::mutex mutex_;  // guards the three below
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<Finished> finished_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace lw
