// One worker takes the queued bytes in order; the main thread keeps the
// callbacks, so nothing of the game ever runs on the worker.
#include "game/online/avatar_decoder.h"

#include <span>

#include "game/online/avatar_image.h"

namespace lw {

// The thread starts inside the initialiser list. worker_ is declared last, so the mutex, the queue
// and the flag exist before Run uses them.
AvatarDecoder::AvatarDecoder(Decode decode)
    : decode_(decode ? std::move(decode)
                     : Decode([](const std::vector<std::uint8_t>& bytes) { return DecodeAvatar(std::span(bytes)); })),
      worker_([this] { Run(); }) {}

AvatarDecoder::~AvatarDecoder() {
    {
        // Set under the lock, or the worker could miss the wake-up between its check and its
        // sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void AvatarDecoder::Add(std::vector<std::uint8_t> bytes, std::function<void(Image)> done) {
    const std::uint64_t id = nextId_++;
    waiting_.emplace(id, std::move(done));
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({id, std::move(bytes)});
    }
    wake_.notify_one();
}

void AvatarDecoder::HandOver() {
    std::vector<Finished> finished;
    {
        std::lock_guard lock(mutex_);
        // Only the swap is locked; the callbacks run unlocked and may therefore call Add.
        finished.swap(finished_);
    }
    for (Finished& result : finished) {
        const auto it = waiting_.find(result.id);
        std::function<void(Image)> done = std::move(it->second);
        // Removed before the callback runs and also when decoding failed, so Busy() does not wait
        // for a picture that never came.
        waiting_.erase(it);
        if (result.picture) done(std::move(*result.picture));
    }
}

void AvatarDecoder::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Checked before the queue, which is how waiting jobs are dropped.
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Decoded without the lock, so Add and HandOver are not held up.
        std::optional<Image> picture = decode_(job.bytes);
        std::lock_guard lock(mutex_);
        finished_.push_back({job.id, std::move(picture)});
    }
}

}  // namespace lw
