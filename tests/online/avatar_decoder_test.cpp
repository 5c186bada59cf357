// Avatar decoding beside the frames: the main thread never waits on a
// picture, and finished pictures reach their callbacks only on it.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "game/online/avatar_decoder.h"

namespace lw {
namespace {

TEST(AvatarDecoder, DecodesOnTheWorkerAndHandsOverBetweenFrames) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::thread::id decodedOn;
    AvatarDecoder decoder([&](const std::vector<std::uint8_t>& bytes) -> std::optional<Image> {
        decodedOn = std::this_thread::get_id();
        if (bytes.empty()) return std::nullopt;
        if (bytes[0] == 'S') released.wait();  // a slow picture
        return Image{bytes[0], 1, std::vector<std::uint8_t>(std::size_t(bytes[0]) * 4)};
    });
    std::vector<int> widths;
    const auto keep = [&](Image picture) { widths.push_back(picture.width); };
    decoder.Add({'S'}, keep);
    decoder.Add({}, keep);  // no picture: no call
    decoder.Add({7}, keep);
    EXPECT_TRUE(widths.empty()) << "nothing is decoded on the caller's thread";

    // Frames go on while the slow picture is being decoded.
    for (int frame = 0; frame < 30; ++frame) {
        decoder.HandOver();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(widths.empty());
    release.set_value();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (widths.size() < 2 && std::chrono::steady_clock::now() < giveUp) {
        decoder.HandOver();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(widths, (std::vector<int>{'S', 7}));
    EXPECT_NE(decodedOn, std::this_thread::get_id());
}

TEST(AvatarDecoder, PicturesStillQueuedAreDroppedWithTheDecoder) {
    int calls = 0;
    {
        AvatarDecoder decoder([](const std::vector<std::uint8_t>&) -> std::optional<Image> {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return Image{1, 1, std::vector<std::uint8_t>(4)};
        });
        for (int i = 0; i < 50; ++i) decoder.Add({1}, [&](Image) { ++calls; });
    }
    EXPECT_EQ(calls, 0) << "no callback after the decoder is gone";
}

}  // namespace
}  // namespace lw
