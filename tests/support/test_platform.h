// Platform services for tests: a wall clock the test sets, a rewarded video
// that ends as the test says, and the host calls recorded by name.
#pragma once

#include <string>
#include <vector>

#include "game/platform/platform_services.h"

namespace lw::test {

// Answers the game's platform calls at once and on the calling thread: each callback runs before
// the call returns, with a result the test chose beforehand through the two flags. Most calls
// leave a short text in hostCalls, so a test can check both which were made and in what order.
// Videos are kept apart, in a counter and the last request, and reading the time leaves no trace.
class TestPlatform final : public PlatformServices {
public:
    LocalDateTime now{2026, 3, 14, 9, 30, 0};
    bool videoEarnsReward = false;
    bool purchaseSucceeds = false;
    int videosShown = 0;
    std::string lastVideoRequest;
    std::vector<std::string> hostCalls;  // "YinSi", "browser:<address>", "notify:<id>", ...

    LocalDateTime LocalTime() const override { return now; }
    void ChaPing() override { hostCalls.push_back("ChaPing"); }
    void OnPanelCha() override { hostCalls.push_back("OnPanelCha"); }
    void KeFu() override { hostCalls.push_back("KeFu"); }
    void YinSi() override { hostCalls.push_back("YinSi"); }
    // The call is recorded before the callback runs, so anything the callback records comes after
    // it.
    void QuitM(std::function<void()> quitCallBack) override {
        hostCalls.push_back("QuitM");
        quitCallBack();
    }
    void ShowRewardedVideo(std::string_view request, std::function<void(bool)> finished) override {
        ++videosShown;
        // Copied into a string because the view may not outlive the call. Both records are updated
        // before finished runs, so the callback already sees them.
        lastVideoRequest = request;
        finished(videoEarnsReward);
    }
    void OpenBrowser(const std::string& address) override { hostCalls.push_back("browser:" + address); }
    // Only the id is kept; times and texts are not available to the test.
    void SetNotification(int id, int, const std::string&, const std::string&) override {
        hostCalls.push_back("notify:" + std::to_string(id));
    }
    void SetRepeatingNotification(int id, int, int, const std::string&, const std::string&) override {
        hostCalls.push_back("repeat:" + std::to_string(id));
    }
    void CancelNotification(int id) override { hostCalls.push_back("cancel:" + std::to_string(id)); }
    void Purchase(const std::string& productId, std::function<void(bool)> finished) override {
        hostCalls.push_back("purchase:" + productId);
        finished(purchaseSucceeds);
    }
};

}  // namespace lw::test
