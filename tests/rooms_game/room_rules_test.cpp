// The pure rules of online races: cleaned names, the win ladder and the
// limits on the other player's pictures.
#include <gtest/gtest.h>

#include <span>

#include "game/online/online_names.h"
#include "game/online/room_pictures.h"
#include "game/online/win_ladder.h"

namespace lw {
namespace {

// Calls the name, ladder and picture functions directly, with no world or connection. Names and
// ladder steps are checked row by row from tables. The picture tests make their own input: Picture
// fills an image with noise, Jpeg encodes it, and DeclareSize can then falsify the header. Sizes
// and qualities are picked to sit on either side of the limits on dimensions and on bytes.
TEST(OnlineNames, KeepOnlyWhatTheStoreAndTheListCanCarry) {
    const struct {
        const char* given;
        const char* cleaned;
    } cases[] = {
        {"Play123", "Play123"},
        {"Anna Maria", "AnnaMaria"},
        {"a;b", "ab"},                  // ";" splits the room's player list
        {"  Bo\tb\n", "Bob"},
        {"Zoë-Ünal", "Zo-nal"},         // letters outside the store's alphabet
        {"x/y.z,w", "x/y.z,w"},
        {"ABCDEFGHIJKLMNOPQRSTUV", "ABCDEFGHIJKLMNOP"},
        {"ab;cd ef;ghijklmnopqrstu", "abcdefghijklmnop"},  // cut after cleaning
        {"; ;", ""},
        {"", ""},
    };
    // A cleaned name has at most 16 characters, so the 22 letters A to V stop at P. Removed
    // characters do not use up any of the 16.
    for (const auto& c : cases) EXPECT_EQ(CleanOnlineName(c.given), c.cleaned) << c.given;
}

// totalWin is the count before this win and bonusWin the number of steps already paid. Wins 3, 10
// and 30 are worth 1000, 5000 and 10000: from 29 wins with one step paid, the 30th brings 5000 +
// 10000 = 15000, and the number shown is that of the highest step.
TEST(WinLadder, PaysEachStepOnceAndSkippedStepsTogether) {
    const struct {
        int totalWin, bonusWin;
        int coins, totalAfter, bonusAfter;
        const char* number;
        bool save;
    } cases[] = {
        {0, 0, 0, 1, 0, "", true},
        {1, 0, 0, 2, 0, "", true},
        {2, 0, 1000, 3, 1, "3", true},        // the third win ever
        {3, 1, 0, 4, 1, "", true},
        {5, 0, 1000, 6, 1, "3", true},        // a missed 3-win step is paid late
        {9, 0, 6000, 10, 2, "10", true},      // 3- and 10-win steps together
        {9, 1, 5000, 10, 2, "10", true},
        {15, 2, 0, 16, 2, "", true},
        {28, 3, 0, 29, 3, "", true},
        {29, 0, 16000, 30, 3, "30", true},
        {29, 1, 15000, 30, 3, "30", true},
        {29, 2, 10000, 30, 3, "30", true},
        {29, 3, 0, 30, 3, "", true},
        {50, 2, 10000, 51, 3, "30", true},
        {99, 3, 0, 100, 3, "", true},
        {100, 3, 0, 100, 3, "", false},       // no more counting, nothing saved
        {100, 0, 0, 100, 0, "", false},
    };
    for (const auto& c : cases) {
        const WinLadderStep step = NextWinStep(c.totalWin, c.bonusWin);
        SCOPED_TRACE(std::to_string(c.totalWin) + " wins, step " + std::to_string(c.bonusWin));
        EXPECT_EQ(step.coins, c.coins);
        EXPECT_EQ(step.totalWin, c.totalAfter);
        EXPECT_EQ(step.bonusWin, c.bonusAfter);
        EXPECT_EQ(step.number, c.number);
        EXPECT_EQ(step.save, c.save);
    }
}

Image Picture(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(std::size_t(width) * height * 4);
    std::uint32_t noise = 12345;  // noise does not compress, so sizes are predictable
    for (auto& byte : image.rgba) {
        noise = noise * 1664525u + 1013904223u;
        // Takes the top byte because the low bits of such a generator repeat after a short period.
        byte = std::uint8_t(noise >> 24);
    }
    return image;
}

std::vector<std::uint8_t> Jpeg(int width, int height, int quality = 75) {
    return EncodeJpeg(Picture(width, height), quality);
}

// The frame size a JPEG declares, rewritten in place.
void DeclareSize(std::vector<std::uint8_t>& jpeg, int width, int height) {
    // Starts after the two-byte start marker and hops from segment to segment. The stored length
    // counts its own two bytes but not the marker, so a segment at 2 with length 16 is followed by
    // one at 2 + 2 + 16 = 20. The bound keeps the size bytes written below inside the data.
    for (std::size_t at = 2; at + 8 < jpeg.size();) {
        const std::uint8_t marker = jpeg[at + 1];
        const std::size_t length = (std::size_t(jpeg[at + 2]) << 8) | jpeg[at + 3];
        // The baseline and progressive frame headers. After the length comes one byte of sample
        // precision, then the height before the width, high byte first: 60000 is stored as EA 60.
        if (marker == 0xC0 || marker == 0xC2) {
            jpeg[at + 5] = std::uint8_t(height >> 8);
            jpeg[at + 6] = std::uint8_t(height);
            jpeg[at + 7] = std::uint8_t(width >> 8);
            jpeg[at + 8] = std::uint8_t(width);
            return;
        }
        at += 2 + length;
    }
    FAIL() << "no frame marker";
}

TEST(RoomPictures, LivePictureShownOnlyWhenItsRectangleFits) {
    const auto ok = DecodeLivePicture(Jpeg(60, 80));
    ASSERT_TRUE(ok);
    const Image rect = LiveRectangle(*ok);
    EXPECT_EQ(rect.width, 60);
    EXPECT_EQ(rect.height, 80);

    EXPECT_TRUE(DecodeLivePicture(Jpeg(120, 160)));
    // One pixel short on either side is refused, so 60 by 80 is the least that passes.
    EXPECT_FALSE(DecodeLivePicture(Jpeg(59, 80)));
    EXPECT_FALSE(DecodeLivePicture(Jpeg(60, 79)));
    EXPECT_FALSE(DecodeLivePicture(Jpeg(300, 300)));
}

TEST(RoomPictures, RefusesWhatIsNotASmallJpeg) {
    // A PNG is a picture, but not what the race sends.
    const Image small = Picture(60, 80);
    const std::string png = ::testing::TempDir() + "/live.png";
    ASSERT_TRUE(WritePng(png, small));
    std::FILE* f = std::fopen(png.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<std::uint8_t> pngBytes(1 << 16);
    pngBytes.resize(std::fread(pngBytes.data(), 1, pngBytes.size(), f));
    std::fclose(f);
    // The general decoder accepts these bytes, so the refusal below is about the format and not a
    // damaged file.
    EXPECT_TRUE(DecodeImage(pngBytes));
    EXPECT_FALSE(DecodeLivePicture(pngBytes));

    // Over 32 KiB: a large noisy picture at full quality.
    const auto big = Jpeg(256, 256, 100);
    // Makes sure the noise really came out over the limit; otherwise the refusal below would prove
    // nothing about bytes.
    ASSERT_GT(big.size(), kMaxLivePictureBytes);
    EXPECT_FALSE(DecodeLivePicture(big));

    // Cut short, or a header that declares a huge frame: refused before decoding.
    auto cut = Jpeg(60, 80);
    cut.resize(cut.size() / 2);
    EXPECT_FALSE(DecodeLivePicture(cut));
    auto bomb = Jpeg(60, 80);
    DeclareSize(bomb, 60000, 60000);
    // The header must still be readable with its false size. Decoded at four bytes a pixel, such a
    // frame would need 60000 x 60000 x 4 bytes, about 14.4 GB.
    ASSERT_TRUE(JpegSize(bomb));
    EXPECT_EQ(JpegSize(bomb)->width, 60000);
    EXPECT_FALSE(DecodeLivePicture(bomb));
    const std::vector<std::uint8_t> junk = {0xFF, 0xD8, 0xFF, 0xE0, 0x00};
    EXPECT_FALSE(DecodeLivePicture(junk));
    EXPECT_FALSE(DecodeLivePicture({}));
}

TEST(RoomPictures, AvatarsUpTo64KiBAnd256Square) {
    // 256 itself is allowed, and the lower quality keeps the noisy picture within the byte limit.
    // Unlike live pictures, avatars may be as small as one pixel.
    EXPECT_TRUE(DecodeRoomAvatar(Jpeg(256, 256, 60)));
    EXPECT_TRUE(DecodeRoomAvatar(Jpeg(1, 1)));
    EXPECT_FALSE(DecodeRoomAvatar(Jpeg(257, 100)));
    EXPECT_FALSE(DecodeRoomAvatar(Jpeg(100, 257)));
    // The same dimensions passed above, so only the weight in bytes can refuse this one.
    const auto heavy = Jpeg(256, 256, 100);
    ASSERT_GT(heavy.size(), kMaxRoomAvatarBytes);
    EXPECT_FALSE(DecodeRoomAvatar(heavy));
    // Unequal sides, so that swapped width and height would show.
    const auto size = JpegSize(Jpeg(37, 21));
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 37);
    EXPECT_EQ(size->height, 21);
}

}  // namespace
}  // namespace lw
