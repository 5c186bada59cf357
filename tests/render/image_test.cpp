// Picture coding: JPEG round trip within tolerance, exact PNG, and refusal
// of bytes that are no picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/render/image.h"

namespace lw {
namespace {

// A smooth gradient: what JPEG keeps well, so a large error means a real fault.
Image Gradient(int w, int h) {
    // Four bytes per pixel, rows packed with no padding, which is the layout the index below
    // relies on.
    Image img{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h) * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &img.rgba[static_cast<std::size_t>(y * w + x) * 4];
            // Dividing by the size less one makes the last column exactly 255: at width 60, x = 59
            // gives 59 * 255 / 59. Both sizes must therefore be at least 2.
            p[0] = static_cast<std::uint8_t>(x * 255 / (w - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / (h - 1));
            p[2] = 128;
            p[3] = 255;
        }
    return img;
}

TEST(JpegTest, RoundTripStaysCloseAndKeepsOrientation) {
    // Red grows rightward and green downward, so a flipped or turned picture would show up as a
    // large channel error. The unequal sides catch a swapped width and height.
    const Image original = Gradient(60, 80);  // the race's live picture size
    const std::vector<std::uint8_t> jpeg = EncodeJpeg(original, 75);
    ASSERT_FALSE(jpeg.empty());
    EXPECT_LT(jpeg.size(), original.rgba.size()) << "JPEG should compress a gradient";
    const auto decoded = DecodeImage(jpeg);
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->width, 60);
    ASSERT_EQ(decoded->height, 80);
    ASSERT_EQ(decoded->rgba.size(), original.rgba.size());
    long totalError = 0;
    int worst = 0;
    for (std::size_t i = 0; i < original.rgba.size(); ++i) {
        // Every fourth byte is alpha. It is checked exactly and left out of the error sums.
        if (i % 4 == 3) {
            EXPECT_EQ(decoded->rgba[i], 255) << "JPEG has no alpha; it decodes opaque";
            continue;
        }
        const int e = std::abs(int(decoded->rgba[i]) - int(original.rgba[i]));
        totalError += e;
        worst = std::max(worst, e);
    }
    // 60 * 80 pixels with three colour channels make 14400 samples. The mean catches a slight
    // shift over the whole picture, the worst value a fault confined to a few pixels.
    EXPECT_LT(static_cast<double>(totalError) / (60.0 * 80.0 * 3.0), 3.0) << "mean channel error";
    EXPECT_LT(worst, 40) << "worst channel error";
}

TEST(JpegTest, RejectsWhatIsNoPicture) {
    EXPECT_TRUE(EncodeJpeg(Image{}).empty());
    // A 4 by 4 picture needs 64 bytes and has 10; an empty result is how the encoder reports
    // failure.
    EXPECT_TRUE(EncodeJpeg(Image{4, 4, std::vector<std::uint8_t>(10)}).empty()) << "pixels shorter than the size";
    // The first two bytes are the JPEG start marker, so recognising the signature is not enough to
    // accept the data.
    const std::vector<std::uint8_t> garbage{0xFF, 0xD8, 0x00, 0x13, 0x37};
    EXPECT_FALSE(DecodeImage(garbage).has_value());
    EXPECT_FALSE(DecodeImage({}).has_value());
}

TEST(PngTest, WritesExactPixels) {
    Image img = Gradient(7, 5);  // odd width catches row-stride slips
    // One pixel gets a low alpha so the exact comparison also shows that transparency is stored
    // and the colours are not scaled by it.
    img.rgba[3] = 10;
    const auto file = testing::TempDir() + "render_png_test.png";
    ASSERT_TRUE(WritePng(file, img));
    std::ifstream in(file, std::ios::binary);
    // The default-made second iterator marks the end of the stream, so this reads the whole file.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto back = DecodeImage(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, 7);
    EXPECT_EQ(back->height, 5);
    EXPECT_EQ(back->rgba, img.rgba);
    std::remove(file.c_str());
}

}  // namespace
}  // namespace lw
