// Platform services for tests: a wall clock the test sets, a rewarded video
// that ends as the test says, and the host calls recorded by name.
#pragma once

#include <string>
#include <vector>

#include "game/platform/platform_services.h"

namespace lw::test {

class TestPlatform final : public PlatformServices {
public:
    LocalDateTime now{2026, 3, 14, 9, 30, 0};
    bool videoEarnsReward = false;
    bool purchaseSucceeds = false;
    int videosShown = 0;
    std::vector<std::string> hostCalls;  // "privacy", "share:<text>", "notify:<id>", ...

    LocalDateTime LocalTime() const override { return now; }
    void ShowRewardedVideo(std::function<void(bool)> finished) override {
        ++videosShown;
        finished(videoEarnsReward);
    }
    void ShowInterstitial() override { hostCalls.push_back("interstitial"); }
    void OpenPrivacyPage() override { hostCalls.push_back("privacy"); }
    void OpenCustomerService() override { hostCalls.push_back("customerService"); }
    void Share(const std::string& text) override { hostCalls.push_back("share:" + text); }
    void RateGame() override { hostCalls.push_back("rate"); }
    void Quit() override { hostCalls.push_back("quit"); }
    void ScheduleNotification(int id, int, const std::string&, const std::string&) override {
        hostCalls.push_back("notify:" + std::to_string(id));
    }
    void CancelNotification(int id) override { hostCalls.push_back("cancel:" + std::to_string(id)); }
    void Purchase(const std::string& productId, std::function<void(bool)> finished) override {
        hostCalls.push_back("purchase:" + productId);
        finished(purchaseSucceeds);
    }
};

}  // namespace lw::test
