// What the device offers around the game: the wall clock, and the native
// bridge to the host (advertisements, rewarded videos, the privacy and
// customer-service pages, quitting), the browser, local notifications and
// purchases. The app chooses one implementation at start; tests use a double.
#pragma once

#include <functional>
#include <string>
#include <string_view>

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

// What a rewarded video is asked for. A shop package names its product id
// (containing "coin" or "key"); the other offers name themselves.
namespace video {
inline constexpr std::string_view kDoubleCoins = "doubleCoins";  // the result page's offer
inline constexpr std::string_view kFreeKeys = "freeKeys";        // the free-key dialog
inline constexpr std::string_view kFreeSkis = "freeSkis";        // the free-hoverboard dialog
}  // namespace video

class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    virtual LocalDateTime LocalTime() const = 0;

    // The host's methods of the same names. None waits for the host, and a
    // failing host call is the implementation's to log, never the game's end.
    virtual void ChaPing() = 0;     // an ordinary interstitial advertisement
    virtual void OnPanelCha() = 0;  // an interstitial over the pause or result screen
    virtual void KeFu() = 0;        // the customer-service or more-games page
    virtual void YinSi() = 0;       // the privacy policy
    // The host confirms and then answers with `quitCallBack`, which ends the game.
    virtual void QuitM(std::function<void()> quitCallBack) = 0;

    // `finished(true)` once the player has watched to the end and earned the
    // reward for `request`; `finished(false)` when no video played or it was
    // left early. Each request is answered at most once.
    virtual void ShowRewardedVideo(std::string_view request, std::function<void(bool finished)> finished) = 0;

    // The platform's browser; only http and https addresses open.
    virtual void OpenBrowser(const std::string& address) = 0;

    // Local notifications, `delaySeconds` from now; a repeating one comes
    // back every `intervalSeconds` until cancelled.
    virtual void SetNotification(int id, int delaySeconds, const std::string& title, const std::string& message) = 0;
    virtual void SetRepeatingNotification(int id, int delaySeconds, int intervalSeconds, const std::string& title,
                                          const std::string& message) = 0;
    virtual void CancelNotification(int id) = 0;

    // `finished(true)` once the store has charged for `productId`.
    virtual void Purchase(const std::string& productId, std::function<void(bool bought)> finished) = 0;
};

}  // namespace lw
