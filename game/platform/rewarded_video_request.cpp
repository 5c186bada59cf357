// Taking the request before calling its answer also keeps a grant that asks
// for another video from being answered twice.
#include "game/platform/rewarded_video_request.h"

#include <utility>

namespace lw {

void RewardedVideoRequest::Ask(std::string_view request, std::function<void(bool)> finished) {
    Answer(false);
    request_ = request;
    finished_ = std::move(finished);
}

bool RewardedVideoRequest::Answer(bool earned) {
    if (!finished_) return false;
    auto finished = std::exchange(finished_, nullptr);
    request_.clear();
    finished(earned);
    return true;
}

}  // namespace lw
