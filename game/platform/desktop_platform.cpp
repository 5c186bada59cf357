// The desktop has no advertisements, store or host pages: a video or purchase
// reports that nothing happened, so the caller grants nothing.
#include "game/platform/desktop_platform.h"

#include <ctime>

#include "engine/base/log.h"

namespace lw {
namespace {

void Unavailable(std::string_view service) { LogInfo(std::string(service) + ": not available on the desktop"); }

}  // namespace

LocalDateTime DesktopPlatform::LocalTime() const {
    const std::time_t now = std::time(nullptr) + static_cast<std::time_t>(clockShift_);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void DesktopPlatform::ShowRewardedVideo(std::function<void(bool)> finished) { finished(false); }
void DesktopPlatform::ShowInterstitial() { Unavailable("interstitial"); }
void DesktopPlatform::OpenPrivacyPage() { Unavailable("privacy page"); }
void DesktopPlatform::OpenCustomerService() { Unavailable("customer service"); }
void DesktopPlatform::Share(const std::string&) { Unavailable("share"); }
void DesktopPlatform::RateGame() { Unavailable("rating"); }
void DesktopPlatform::Quit() { Unavailable("quit"); }
void DesktopPlatform::ScheduleNotification(int, int, const std::string&, const std::string&) {
    Unavailable("notifications");
}
void DesktopPlatform::CancelNotification(int) { Unavailable("notifications"); }

void DesktopPlatform::Purchase(const std::string&, std::function<void(bool)> finished) {
    Unavailable("purchases");
    finished(false);
}

}  // namespace lw
