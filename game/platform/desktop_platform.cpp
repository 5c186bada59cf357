// The desktop side of the bridge. It answers as a host would: a quit request
// at once with its callback, a video by the setting, a purchase never.
#include "game/platform/desktop_platform.h"

#include <algorithm>
#include <ctime>
#include <exception>

#include "engine/base/log.h"
#include "engine/prefs/preferences.h"
#include "game/platform/desktop_notifier.h"
#include "game/platform/web_address.h"

namespace lw {
namespace {

constexpr const char* kScheduleKey = "DesktopNotifications";

}  // namespace

DesktopPlatform::DesktopPlatform() : clock([] { return static_cast<std::int64_t>(std::time(nullptr)); }) {
    Write("初始化", LogLevel::Debug);  // the start stays quiet in a terminal
}

void DesktopPlatform::Write(std::string line, LogLevel level) {
    lw::Log(level, "bridge: " + line);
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
    rewardedVideo_ = answer;
    return true;
}

bool DesktopPlatform::HostMessage(std::string_view name) {
    if (name != "GameVideoCallBack") return false;
    Write("GameVideoCallBack");
    Guarded("GameVideoCallBack", [this] {
        if (!video_.Answer(true)) Write("GameVideoCallBack: no video was asked for; nothing is granted");
    });
    return true;
}

LocalDateTime DesktopPlatform::LocalTime() const {
    const std::time_t now = std::time(nullptr) + static_cast<std::time_t>(clockShift_);
    std::tm local{};
    localtime_r(&now, &local);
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
    if (const std::string problem = children_.Start({"xdg-open", address}); !problem.empty())
        Write("browser: " + problem);
    else
        Write("browser: " + address);
}

void DesktopPlatform::UseStore(Preferences* store) {
    store_ = store;
    if (!store_) return;
    notifications_ = NotificationSchedule::FromText(store_->GetString(kScheduleKey, "[]"));
    ShowDue();
}

void DesktopPlatform::ShowDue() {
    const auto due = notifications_.TakeDue(clock());
    for (const PendingNotification& n : due)
        Guarded("notification", [&] {
            const std::string problem = ShowDesktopNotification(n.title, n.message);
            Write("notification " + std::to_string(n.id) + (problem.empty() ? " shown: " : " (" + problem + "): ") +
                  n.title + " - " + n.message);
        });
    if (!due.empty()) SaveSchedule();
}

void DesktopPlatform::Schedule(PendingNotification n) {
    notifications_.Set(std::move(n));
    SaveSchedule();
    ShowDue();  // one without delay shows now
}

void DesktopPlatform::SaveSchedule() {
    if (!store_) return;
    Guarded("notifications", [this] {
        store_->SetString(kScheduleKey, notifications_.ToText());
        store_->Save();
    });
}

void DesktopPlatform::SetNotification(int id, int delaySeconds, const std::string& title, const std::string& message) {
    Write("SetNotification " + std::to_string(id) + " in " + std::to_string(delaySeconds) + " s: " + title);
    Schedule({id, clock() + delaySeconds, 0, title, message});
}

void DesktopPlatform::SetRepeatingNotification(int id, int delaySeconds, int intervalSeconds, const std::string& title,
                                               const std::string& message) {
    // Set at every start, so not for the terminal.
    Write("SetRepeatingNotification " + std::to_string(id) + " in " + std::to_string(delaySeconds) + " s, every " +
              std::to_string(intervalSeconds) + " s: " + title,
          LogLevel::Debug);
    Schedule({id, clock() + delaySeconds, std::max(intervalSeconds, 0), title, message});
}

void DesktopPlatform::CancelNotification(int id) {
    Write("CancelNotification " + std::to_string(id));
    notifications_.Cancel(id);
    SaveSchedule();
}

void DesktopPlatform::Purchase(const std::string& productId, std::function<void(bool)> finished) {
    Write("purchase " + productId + ": the desktop has no store");
    Guarded("purchase", [&] { finished(false); });
}

}  // namespace lw
