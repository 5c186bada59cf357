// The desktop's platform services: the system clock, and the native bridge
// played by this machine. Each bridge call writes the host's log line; the
// privacy and customer-service pages open in the user's browser; a rewarded
// video is answered by the `rewardedVideo` setting; there is no store.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "game/platform/child_processes.h"
#include "game/platform/platform_services.h"
#include "game/platform/rewarded_video_request.h"

namespace lw {

// Where the desktop's host pages are; deployment settings.
struct DesktopAddresses {
    std::string privacyPage;
    std::string customerService;
};

class DesktopPlatform final : public PlatformServices {
public:
    // How many of the bridge's last lines Log() keeps.
    static constexpr std::size_t kLogLines = 16;

    DesktopPlatform();

    void UseAddresses(DesktopAddresses addresses) { addresses_ = std::move(addresses); }
    // "grant" (every video is earned), "decline" (every one is left early) or
    // "unavailable" (none plays; the default, so nothing is free by accident).
    // False, and the answer kept, for any other word.
    bool SetRewardedVideo(std::string_view answer);
    const std::string& RewardedVideo() const { return rewardedVideo_; }
    // A message from the host side by name, as a host would send it
    // ("GameVideoCallBack"); false for a name the game does not answer.
    bool HostMessage(std::string_view name);

    // The bridge's last lines, oldest first.
    const std::deque<std::string>& Log() const { return log_; }
    // Waits for the programs the bridge started (the browser opener).
    void WaitForChildren() { children_.Reap(true); }

    LocalDateTime LocalTime() const override;
    void ChaPing() override;
    void OnPanelCha() override;
    void KeFu() override;
    void YinSi() override;
    void QuitM(std::function<void()> quitCallBack) override;
    void ShowRewardedVideo(std::string_view request, std::function<void(bool)> finished) override;
    void OpenBrowser(const std::string& address) override;
    void SetNotification(int id, int delaySeconds, const std::string& title, const std::string& message) override;
    void SetRepeatingNotification(int id, int delaySeconds, int intervalSeconds, const std::string& title,
                                  const std::string& message) override;
    void CancelNotification(int id) override;
    void Purchase(const std::string& productId, std::function<void(bool)> finished) override;

    // Puts the clock the game reads `seconds` off the system's, as a player
    // setting the device's clock would (scripts: clock.shift).
    void SetClockShift(long long seconds) { clockShift_ = seconds; }
    long long ClockShift() const { return clockShift_; }

private:
    void Write(std::string line);
    // Runs one host-side step; a failure is logged and the game goes on.
    template <class F>
    void Guarded(std::string_view call, F&& step);

    DesktopAddresses addresses_;
    std::string rewardedVideo_ = "unavailable";
    RewardedVideoRequest video_;
    ChildProcesses children_;
    std::deque<std::string> log_;
    long long clockShift_ = 0;
};

}  // namespace lw
