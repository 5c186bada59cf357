// The desktop side of the bridge: how videos are answered and paid once,
// what the host's log shows, and what reaches the browser opener.
#include "game/platform/desktop_platform.h"
#include "game/platform/rewarded_video_request.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include <gtest/gtest.h>

namespace lw {
namespace {

namespace fs = std::filesystem;

// Matches a complete line, not a part of one, so the expected text must be the full log entry.
bool Logged(const DesktopPlatform& p, const std::string& line) {
    for (const std::string& l : p.Log())
        if (l == line) return true;
    return false;
}

TEST(DesktopPlatform, RewardedVideoFollowsTheSettingAndPaysEachRequestOnce) {
    const struct {
        const char* setting;
        int earned, left;
    } cases[] = {{"grant", 1, 0}, {"decline", 0, 1}, {"unavailable", 0, 1}};
    // A new platform for each setting keeps requests and log lines of one case out of the next.
    for (const auto& c : cases) {
        DesktopPlatform p;
        ASSERT_TRUE(p.SetRewardedVideo(c.setting));
        int earned = 0, left = 0;
        p.ShowRewardedVideo("coin_small", [&](bool e) { ++(e ? earned : left); });
        // The host repeating its callback, or sending one nobody asked for.
        EXPECT_TRUE(p.HostMessage("GameVideoCallBack"));
        // The return value says that the message is known, not that it paid anything, so it is
        // true even with no request waiting. The counts below show that the reward was answered
        // once.
        EXPECT_TRUE(p.HostMessage("GameVideoCallBack"));
        EXPECT_EQ(earned, c.earned) << c.setting;
        EXPECT_EQ(left, c.left) << c.setting;
        // The log lines are Chinese: this one says "video advert", and the next gives the name of
        // the requested item.
        EXPECT_TRUE(Logged(p, "视频广告"));
        EXPECT_TRUE(Logged(p, "该项目的名字是coin_small"));
    }
}

TEST(DesktopPlatform, TheDefaultGrantsNothingAndUnknownWordsAreRefused) {
    DesktopPlatform p;
    EXPECT_EQ(p.RewardedVideo(), "unavailable");
    // An unknown word is refused and the earlier setting stays in force.
    EXPECT_FALSE(p.SetRewardedVideo("yes"));
    EXPECT_EQ(p.RewardedVideo(), "unavailable");
    EXPECT_FALSE(p.HostMessage("DeleteEverything"));
    // Starts as true, so the check passes only if the callback really runs and reports false.
    bool bought = true;
    p.Purchase("coin_big", [&](bool b) { bought = b; });
    EXPECT_FALSE(bought) << "the desktop has no store";
}

TEST(RewardedVideoRequest, ANewerRequestReplacesTheWaitingOneAndAGrantThatAsksAgainIsNotPaidTwice) {
    RewardedVideoRequest video;
    std::string answers;
    video.Ask("freeKeys", [&](bool e) { answers += e ? "keys+;" : "keys-;"; });
    // The new request first answers the waiting one with false, giving "keys-;", so no caller is
    // left without an answer.
    video.Ask("coin_small", [&](bool e) {
        answers += e ? "coins+;" : "coins-;";
        // Paying may open the next offer, which asks for the next video.
        video.Ask("key_small", [&](bool again) { answers += again ? "more+;" : "more-;"; });
    });
    // The callback asks again while Answer is still running. Its request must neither be paid by
    // this same answer nor be cleared when Answer finishes, which is why Request() is "key_small"
    // afterwards.
    EXPECT_TRUE(video.Answer(true));
    EXPECT_EQ(answers, "keys-;coins+;");
    EXPECT_EQ(video.Request(), "key_small");
    EXPECT_TRUE(video.Answer(true));
    EXPECT_FALSE(video.Answer(true)) << "nothing waits any more";
    EXPECT_EQ(answers, "keys-;coins+;more+;");
}

TEST(DesktopPlatform, BridgeCallsWriteTheHostsLogLinesAndQuitIsAnsweredAtOnce) {
    DesktopPlatform p;
    // Constructing the platform already writes this line, which means "initialise".
    EXPECT_EQ(p.Log().front(), "初始化");
    p.ChaPing();
    p.OnPanelCha();
    bool quit = false;
    p.QuitM([&] { quit = true; });
    EXPECT_TRUE(quit);
    // In order: an ordinary interstitial, the pause interstitial, quit, and the host's callback
    // name.
    for (const char* line : {"一个普通的插屏", "暂停插屏", "退出", "QuitCallBack"}) EXPECT_TRUE(Logged(p, line)) << line;
    // A failing callback is logged; the game goes on.
    p.QuitM([] { throw std::runtime_error("no window"); });
    EXPECT_TRUE(Logged(p, "QuitCallBack failed: no window"));
    // Adds more lines than the log may hold. Its size must stop at kLogLines instead of growing
    // with a long session.
    for (int i = 0; i < 40; ++i) p.OnPanelCha();
    EXPECT_EQ(p.Log().size(), DesktopPlatform::kLogLines);
}

// A stand-in xdg-open on PATH that writes each argument it got on its own line.
class BrowserStub : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        dir_ = fs::temp_directory_path() / ("lw_xdg_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        const fs::path stub = dir_ / "xdg-open";
        // The stub appends, so several launches would all be recorded, and an address split into
        // pieces would show as extra lines. The stream is a temporary that closes at the end of
        // this statement, so the script is complete before it runs.
        std::ofstream(stub) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" << (dir_ / "args").string()
                            << "'\n";
        fs::permissions(stub, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        // Replaces PATH entirely, so a real xdg-open cannot be found. The stub still works because
        // it names /bin/sh by its full path.
        setenv("PATH", dir_.c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        fs::remove_all(dir_);
    }
    // If the opener never ran there is no args file, and the result is an empty string.
    std::string Arguments() const {
        std::ifstream in(dir_ / "args");
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    fs::path dir_;
    std::string oldPath_;
};

TEST_F(BrowserStub, ThePrivacyPageReachesXdgOpenAsOneArgument) {
    DesktopPlatform p;
    // Contains characters that a shell would act on. Passed as a plain argument, they arrive
    // unchanged.
    const std::string address = "https://example.org/privacy?a=1&b=$(touch${IFS}x);'q'|x";
    p.UseAddresses({address, "https://example.org/help"});
    p.YinSi();
    // The opener is a separate process, so its output may be read only after it has ended.
    p.WaitForChildren();
    EXPECT_EQ(Arguments(), address + "\n");
    EXPECT_TRUE(Logged(p, "隐私政策"));
    // A shell expanding the address would have run touch and left a file named x in the working
    // directory.
    EXPECT_FALSE(fs::exists("x"));
}

TEST_F(BrowserStub, OtherSchemesAreRefusedAndLogged) {
    DesktopPlatform p;
    for (const char* address : {"javascript:alert(1)", "file:///etc/passwd"}) {
        // Sets both addresses to the refused one, so YinSi and KeFu are both covered.
        p.UseAddresses({address, address});
        p.YinSi();
        p.KeFu();
        EXPECT_TRUE(Logged(p, std::string("browser: refused \"") + address + "\": only http and https addresses open"));
    }
    // Waits even though no launch is expected; otherwise one that did happen might write after the
    // check.
    p.WaitForChildren();
    EXPECT_EQ(Arguments(), "");
}

TEST_F(BrowserStub, AMissingOpenerIsLoggedNotFatal) {
    // Points PATH at a folder that does not exist, so starting the opener fails. TearDown restores
    // the old value.
    setenv("PATH", (dir_ / "nothing").c_str(), 1);
    DesktopPlatform p;
    p.OpenBrowser("https://example.org/");
    // A search from position 0 that returns 0 means "starts with", which leaves room for a reason
    // after the prefix.
    EXPECT_EQ(p.Log().back().rfind("browser: cannot start xdg-open", 0), 0u) << p.Log().back();
}

}  // namespace
}  // namespace lw
