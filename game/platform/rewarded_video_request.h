// The one rewarded video being watched and whom its answer pays. A host may
// answer late, twice or unasked; the request is taken when answered, so each
// request pays at most once and an unasked answer pays nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lw {

class RewardedVideoRequest {
public:
    // A newer request replaces one still waiting, which is then answered as
    // not earned: only the video on screen can be earned.
    void Ask(std::string_view request, std::function<void(bool earned)> finished);
    // Answers the waiting request; false (and nothing called) when none waits.
    bool Answer(bool earned);

    bool Waiting() const { return static_cast<bool>(finished_); }
    const std::string& Request() const { return request_; }

private:
    std::string request_;
    std::function<void(bool)> finished_;
};

}  // namespace lw
