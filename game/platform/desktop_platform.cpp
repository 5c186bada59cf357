// The desktop side of the bridge. It answers as a host would: a quit request
// at once with its callback, a video by the setting, a purchase never.
#include "game/platform/desktop_platform.h"

#include <ctime>
#include <exception>

#include "engine/base/log.h"
#include "game/platform/web_address.h"

namespace lw {

// Plays the host's part for the game on a desktop: each bridge call leaves a line in a short log
// and, where the game expects an answer, calls back before returning. Callbacks run behind a guard
// that logs exceptions, so a failing one doesn't break the caller. A rewarded video is first
// recorded as a request and then answered by the current setting, while a host message can answer
// a request by name. Web pages go to a child process once the address has passed a check.
DesktopPlatform::DesktopPlatform() { Write("初始化"); }

// The line goes to the general log before it is moved into the short one, since it can't be read
// afterwards.
void DesktopPlatform::Write(std::string line) {
    LogInfo("bridge: " + line);
    log_.push_back(std::move(line));
    while (log_.size() > kLogLines) log_.pop_front();
}

template <class F>
void DesktopPlatform::Guarded(std::string_view call, F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        Write(std::string(call) + " failed: " + e.what());
    } catch (...) {
        Write(std::string(call) + " failed");
    }
}

bool DesktopPlatform::SetRewardedVideo(std::string_view answer) {
    if (answer != "grant" && answer != "decline" && answer != "unavailable") return false;
    // Only the three known words get this far, so ShowRewardedVideo can treat whatever is neither
    // "grant" nor "decline" as "unavailable".
    rewardedVideo_ = answer;
    return true;
}

bool DesktopPlatform::HostMessage(std::string_view name) {
    if (name != "GameVideoCallBack") return false;
    Write("GameVideoCallBack");
    Guarded("GameVideoCallBack", [this] {
        // The result is true even when no video was waiting, because it tells whether the name is
        // known, not whether a reward was given.
        if (!video_.Answer(true)) Write("GameVideoCallBack: no video was asked for; nothing is granted");
    });
    return true;
}

LocalDateTime DesktopPlatform::LocalTime() const {
    // The shift is added before the conversion to local time, so it carries over into hours, days
    // and years by itself.
    const std::time_t now = std::time(nullptr) + static_cast<std::time_t>(clockShift_);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, so 125 and 0 become 2025 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void DesktopPlatform::ChaPing() { Write("一个普通的插屏"); }
void DesktopPlatform::OnPanelCha() { Write("暂停插屏"); }

void DesktopPlatform::KeFu() {
    Write("联系客服或者更多精彩");
    OpenBrowser(addresses_.customerService);
}

void DesktopPlatform::YinSi() {
    Write("隐私政策");
    OpenBrowser(addresses_.privacyPage);
}

void DesktopPlatform::QuitM(std::function<void()> quitCallBack) {
    Write("退出");
    Write("QuitCallBack");
    Guarded("QuitCallBack", [&] {
        if (quitCallBack) quitCallBack();
    });
}

void DesktopPlatform::ShowRewardedVideo(std::string_view request, std::function<void(bool)> finished) {
    Write("视频广告");
    Write("该项目的名字是" + std::string(request));
    // The request must be recorded before either answer below, as the answer goes through `video_`
    // and not straight to `finished`.
    video_.Ask(request, std::move(finished));
    if (rewardedVideo_ == "grant") {
        Write("GameVideoCallBack");
        Guarded("GameVideoCallBack", [this] { video_.Answer(true); });
        return;
    }
    Write(rewardedVideo_ == "decline" ? "rewarded video: left before its end" : "rewarded video: none available");
    Guarded("rewarded video", [this] { video_.Answer(false); });
}

void DesktopPlatform::OpenBrowser(const std::string& address) {
    if (!IsWebAddress(address)) {
        Write("browser: refused \"" + address + "\": only http and https addresses open");
        return;
    }
    // The address is passed as a single argument word. An empty problem means only that xdg-open
    // started, not that a page was shown.
    if (const std::string problem = children_.Start({"xdg-open", address}); !problem.empty())
        Write("browser: " + problem);
    else
        Write("browser: " + address);
}

// Nothing is scheduled or shown here; the call is only logged, without its message text.
void DesktopPlatform::SetNotification(int id, int delaySeconds, const std::string& title, const std::string&) {
    Write("SetNotification " + std::to_string(id) + " in " + std::to_string(delaySeconds) + " s: " + title);
}

void DesktopPlatform::SetRepeatingNotification(int id, int delaySeconds, int intervalSeconds, const std::string& title,
                                               const std::string&) {
    Write("SetRepeatingNotification " + std::to_string(id) + " in " + std::to_string(delaySeconds) + " s, every " +
          std::to_string(intervalSeconds) + " s: " + title);
}

void DesktopPlatform::CancelNotification(int id) { Write("CancelNotification " + std::to_string(id)); }

void DesktopPlatform::Purchase(const std::string& productId, std::function<void(bool)> finished) {
    Write("purchase " + productId + ": the desktop has no store");
    // Answers false at once, so the caller isn't left waiting. An empty `finished` would throw,
    // and the guard logs that.
    Guarded("purchase", [&] { finished(false); });
}

}  // namespace lw
