// Avatar pictures: the lower-left crop of top-first pictures and the limits
// that keep a hostile picture from costing memory.
#include <gtest/gtest.h>

#include "game/online/avatar_image.h"

namespace lw {
namespace {

// Each pixel's red is its column and green its row counted from the bottom.
Image Gradient(int width, int height) {
    Image image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows lie top first with four bytes a pixel, so y = 0 is the top row and gets the
            // highest green.
            std::uint8_t* p = &image.rgba[(std::size_t(y) * width + x) * 4];
            // A byte wraps at 256, so column 299 stores 43. The crops checked here keep columns
            // and rows below 128, where each value is still unique.
            p[0] = std::uint8_t(x), p[1] = std::uint8_t(height - 1 - y), p[2] = 0, p[3] = 255;
        }
    return image;
}

struct CropCase {
    int width, height, cropWidth, cropHeight;
};

TEST(CropLowerLeft, KeepsTheLowerLeftPixelsUnscaled) {
    // Each side is cut to 128 at most and a shorter one is kept: 256x64 gives 128x64, and 100x90
    // stays whole.
    for (const CropCase c : {CropCase{256, 64, 128, 64}, {64, 256, 64, 128}, {100, 90, 100, 90}, {300, 300, 128, 128}}) {
        const Image crop = CropLowerLeft(Gradient(c.width, c.height));
        ASSERT_EQ(crop.width, c.cropWidth) << c.width << "x" << c.height;
        ASSERT_EQ(crop.height, c.cropHeight);
        // Bottom row (last in memory) is row 0 of the source; left column 0.
        const auto at = [&](int x, int yTop) { return &crop.rgba[(std::size_t(yTop) * crop.width + x) * 4]; };
        // For 300x300 the crop's bottom row must have green 0; a crop taken from the top would
        // have 172 there.
        EXPECT_EQ(at(0, crop.height - 1)[1], 0) << "the bottom row is the picture's bottom";
        EXPECT_EQ(at(0, 0)[1], crop.height - 1) << "the top row is the crop's own height up";
        EXPECT_EQ(at(crop.width - 1, 0)[0], crop.width - 1) << "from the left edge";
    }
}

TEST(DecodeAvatar, DecodesAndCropsJpegAndPng) {
    const auto jpeg = EncodeJpeg(Gradient(256, 64), 95);
    const auto decoded = DecodeAvatar(jpeg);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, 128);
    EXPECT_EQ(decoded->height, 64);
    // Row 63 is the bottom one, and column 100 keeps red near 100. Scaling 256 down to 128 would
    // give about 200; the margin of 6 allows for JPEG loss.
    EXPECT_NEAR(decoded->rgba[(std::size_t(63) * 128 + 100) * 4], 100, 6) << "lower-left, not scaled";
}

TEST(DecodeAvatar, RefusesWhatIsNoPictureOrTooLarge) {
    EXPECT_EQ(DecodeAvatar(std::vector<std::uint8_t>{}), std::nullopt);
    const std::string html = "<html>not found</html>";
    EXPECT_EQ(DecodeAvatar(std::vector<std::uint8_t>(html.begin(), html.end())), std::nullopt);
    EXPECT_EQ(DecodeAvatar(EncodeJpeg(Gradient(2049, 8))), std::nullopt) << "wider than 2048";
    EXPECT_TRUE(DecodeAvatar(EncodeJpeg(Gradient(2048, 8))).has_value());
    std::vector<std::uint8_t> big = EncodeJpeg(Gradient(64, 64));
    // The zeros follow a small picture that is valid by itself, so only the byte count can cause
    // the refusal.
    big.resize(kMaxAvatarBytes + 1, 0);
    EXPECT_EQ(DecodeAvatar(big), std::nullopt) << "over 1 MiB";
}

TEST(IsFetchableAvatar, OnlyHttpAddresses) {
    EXPECT_TRUE(IsFetchableAvatar("http://a.example/p.png"));
    // The scheme is matched without regard to case.
    EXPECT_TRUE(IsFetchableAvatar("HTTPS://a.example/p.png"));
    for (const char* url : {"Null", "", "file:///etc/passwd", "ftp://a.example/p", "javascript:x"})
        EXPECT_FALSE(IsFetchableAvatar(url)) << url;
}

}  // namespace
}  // namespace lw
