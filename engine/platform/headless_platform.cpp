// The headless platform: events come only from what the caller pushed.
#include "engine/platform/platform.h"

namespace lw {

void HeadlessPlatform::Push(PlatformEvent event) {
    if (event.type == PlatformEvent::Type::Text && !textInput_) return;
    events_.push_back(std::move(event));
}

bool HeadlessPlatform::PollEvent(PlatformEvent& event) {
    if (events_.empty()) return false;
    event = std::move(events_.front());
    events_.pop_front();
    return true;
}

}  // namespace lw
