// The live picture of a race: at most ten a second, only while racing and
// while the round trip allows, nothing where nothing renders; received
// pictures shown only when they pass the limits.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/core/modules.h"
#include "game/online/room_pictures.h"
#include "game/online/send_view_enemy_new.h"

namespace lw {
namespace {

using M = Modules;

// Steps a small world at sixty frames a second and watches one live view, whose capture, write,
// round trip and show hooks are replaced by the fixture. A writing view is judged by the packets
// collected in writes_, a reading view by the pictures that reach shown_. The race flag lives in
// the shared modules, so it is reset around every test.
Image Frame(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.assign(std::size_t(width) * height * 4, 128);
    return image;
}

class LiveViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModules();
        M::startViewOnline = true;
    }
    void TearDown() override { ResetModules(); }

    // Builds the view as a writer or a reader. The hooks are set before CallStart, so the view
    // never starts without them.
    SendViewEnemyNew& Make(bool writing) {
        GameObject& o = world_.Create(writing ? "PreSyncServer(Clone)" : "PreSyncClient(Clone)");
        auto& view = o.AddBehaviour<SendViewEnemyNew>();
        view.isWriting = writing;
        view.objectId = 7;
        view.myImage = world_.Create("ImageShowLive").Ref();
        view.capture = [this] {
            ++captures_;
            return capture_;
        };
        view.write = [this](std::uint32_t, std::string bytes) {
            writes_.push_back(std::move(bytes));
            return true;
        };
        view.roundTrip = [this] { return roundTrip_; };
        view.show = [this](const ObjectRef&, const Image& picture) { shown_.push_back(picture); };
        view.CallStart();
        return view;
    }
    // Adding a half before the cast rounds to the nearest whole step, so 1.0 gives 60 steps even
    // if the product falls slightly short.
    void Seconds(double s) {
        for (int i = 0; i < int(s * 60.0 + 0.5); ++i) world_.Step(1.0 / 60.0);
    }

    World world_{5};
    std::vector<std::uint8_t> capture_ = EncodeJpeg(Frame(60, 80), kLiveQuality);
    int roundTrip_ = 40;
    int captures_ = 0;
    std::vector<std::string> writes_;
    std::vector<Image> shown_;
};

TEST_F(LiveViewTest, WritesAtMostTenPicturesASecondWhileRacing) {
    Make(true);
    Seconds(1.0);
    // Either count is fine, depending on which frame the first picture falls.
    EXPECT_GE(writes_.size(), 9u);
    EXPECT_LE(writes_.size(), 10u);
    EXPECT_EQ(writes_.back(), std::string(capture_.begin(), capture_.end()));
}

TEST_F(LiveViewTest, SendsNothingWhenSlowNotRacingOrWithoutAPicture) {
    const struct {
        const char* why;
        int roundTrip;
        bool racing;
        bool renders;
    } cases[] = {
        {"round trip above 500 ms", 501, true, true},
        {"race over", 40, false, true},
        {"headless: nothing renders", 40, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        roundTrip_ = c.roundTrip;
        M::startViewOnline = c.racing;
        // The capture stays empty after this, so this case has to come last. The picture is made
        // again below, before the 500 ms check.
        if (!c.renders) capture_.clear();
        writes_.clear();
        SendViewEnemyNew& view = Make(true);
        Seconds(1.0);
        EXPECT_TRUE(writes_.empty());
        // Views from earlier cases must be gone, or they would write into the next case's count.
        world_.DestroyImmediate(&view.Object());
    }
    // At exactly 500 ms pictures still go.
    roundTrip_ = 500;
    M::startViewOnline = true;
    capture_ = EncodeJpeg(Frame(60, 80), kLiveQuality);
    Make(true);
    Seconds(0.5);
    EXPECT_FALSE(writes_.empty());
}

TEST_F(LiveViewTest, ShowsOnlyPicturesWithinTheLimits) {
    SendViewEnemyNew& reader = Make(false);
    Seconds(0.5);
    EXPECT_EQ(captures_, 0) << "a reading copy captures nothing";
    const auto good = EncodeJpeg(Frame(60, 80), kLiveQuality);
    reader.ReadState(std::string(good.begin(), good.end()));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].width, 60);
    EXPECT_EQ(shown_[0].height, 80);
    const auto small = EncodeJpeg(Frame(40, 40), kLiveQuality);
    // The small picture is a valid JPEG, refused for its size of 40 by 40. The others are no
    // pictures at all, one is 40 KB long and one is empty.
    for (const std::string& bad : {std::string("random bytes"), std::string(small.begin(), small.end()),
                                   std::string(40 * 1024, '\xFF'), std::string()})
        reader.ReadState(bad);
    EXPECT_EQ(shown_.size(), 1u);
    // The same bytes that were shown above are ignored once the race is over.
    M::startViewOnline = false;
    reader.ReadState(std::string(good.begin(), good.end()));
    EXPECT_EQ(shown_.size(), 1u);
}

}  // namespace
}  // namespace lw
