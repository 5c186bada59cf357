// The desktop's platform services: the system clock, and no video, store or
// host pages yet; those calls log that they are unavailable.
#pragma once

#include "game/platform/platform_services.h"

namespace lw {

class DesktopPlatform final : public PlatformServices {
public:
    LocalDateTime LocalTime() const override;
    void ShowRewardedVideo(std::function<void(bool)> finished) override;
    void ShowInterstitial() override;
    void OpenPrivacyPage() override;
    void OpenCustomerService() override;
    void Share(const std::string& text) override;
    void RateGame() override;
    void Quit() override;
    void ScheduleNotification(int id, int delaySeconds, const std::string& title, const std::string& message) override;
    void CancelNotification(int id) override;
    void Purchase(const std::string& productId, std::function<void(bool)> finished) override;

    // Puts the clock the game reads `seconds` off the system's, as a player
    // setting the device's clock would (scripts: clock.shift).
    void SetClockShift(long long seconds) { clockShift_ = seconds; }
    long long ClockShift() const { return clockShift_; }

private:
    long long clockShift_ = 0;
};

}  // namespace lw
