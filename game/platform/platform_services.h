// What the device offers around the game: the wall clock, the rewarded
// video, and the host's pages, share, rating, quit, notifications and
// purchases. The app chooses one implementation at start; tests use a double.
#pragma once

#include <functional>
#include <string>

namespace lw {

// A wall-clock reading in the device's time zone.
struct LocalDateTime {
    int year = 2000;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const LocalDateTime&) const = default;
};

class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    virtual LocalDateTime LocalTime() const = 0;

    // `finished(true)` once the player has watched to the end and earned the
    // reward; `finished(false)` when no video played or it was left early.
    virtual void ShowRewardedVideo(std::function<void(bool finished)> finished) = 0;
    // An interstitial advertisement over the pause or result screen; the game
    // does not wait for it.
    virtual void ShowInterstitial() = 0;

    virtual void OpenPrivacyPage() = 0;
    virtual void OpenCustomerService() = 0;
    virtual void Share(const std::string& text) = 0;
    virtual void RateGame() = 0;
    // The host confirms and then ends the application.
    virtual void Quit() = 0;

    virtual void ScheduleNotification(int id, int delaySeconds, const std::string& title,
                                      const std::string& message) = 0;
    virtual void CancelNotification(int id) = 0;

    // `finished(true)` once the store has charged for `productId`.
    virtual void Purchase(const std::string& productId, std::function<void(bool bought)> finished) = 0;
};

}  // namespace lw
