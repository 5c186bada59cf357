// Checks and decoding of the other player's pictures.
#include "game/online/room_pictures.h"

#include <algorithm>

namespace lw {
namespace {

// Takes a picture through one path for both public decoders: the byte limit, then the size the
// JPEG header declares, then the decode. The cheap checks come first, so an oversized or non-JPEG
// picture is turned away before the decoder makes pixels for it. A failed check gives nullopt.
// LiveRectangle cuts a decoded picture down to the part that is shown.
std::optional<Image> DecodeChecked(std::span<const std::uint8_t> bytes, std::size_t maxBytes, int minWidth,
                                   int minHeight, int maxSide) {
    if (bytes.size() > maxBytes) return std::nullopt;
    const auto size = JpegSize(bytes);
    if (!size || size->width < minWidth || size->height < minHeight || size->width > maxSide ||
        size->height > maxSide)
        return std::nullopt;
    auto picture = DecodeImage(bytes);
    // The limits were checked against the header, so the decoded picture must have that very size
    // for them to hold.
    if (!picture || picture->width != size->width || picture->height != size->height) return std::nullopt;
    return picture;
}

}  // namespace

std::optional<PictureSize> JpegSize(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return std::nullopt;
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF) return std::nullopt;
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end or scan before any frame
        // Big-endian, counting its own two bytes but not the marker: 00 10 is 16, so after a
        // segment at 2 the next one starts at 2 + 2 + 16 = 20.
        const std::size_t length = (std::size_t(bytes[at + 2]) << 8) | bytes[at + 3];
        if (length < 2 || at + 2 + length > bytes.size()) return std::nullopt;
        // C4, C8 and CC lie in the frame range but mark tables or a reserved extension, not a
        // frame.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Two length bytes, one of precision, two each of height and width make seven; with
            // the bounds check above, the reads up to at + 8 stay inside.
            if (length < 7) return std::nullopt;
            const int height = (bytes[at + 5] << 8) | bytes[at + 6];
            const int width = (bytes[at + 7] << 8) | bytes[at + 8];
            return PictureSize{width, height};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

std::optional<Image> DecodeLivePicture(std::span<const std::uint8_t> bytes) {
    return DecodeChecked(bytes, kMaxLivePictureBytes, kLiveWidth, kLiveHeight, kMaxLivePictureSide);
}

std::optional<Image> DecodeRoomAvatar(std::span<const std::uint8_t> bytes) {
    return DecodeChecked(bytes, kMaxRoomAvatarBytes, 1, 1, kMaxRoomAvatarSide);
}

Image LiveRectangle(const Image& picture) {
    Image rect;
    rect.width = std::min(kLiveWidth, picture.width);
    rect.height = std::min(kLiveHeight, picture.height);
    rect.rgba.resize(std::size_t(rect.width) * rect.height * 4);
    for (int y = 0; y < rect.height; ++y)
        std::copy_n(picture.rgba.begin() + std::ptrdiff_t(y) * picture.width * 4, rect.width * 4,
                    rect.rgba.begin() + std::ptrdiff_t(y) * rect.width * 4);
    return rect;
}

}  // namespace lw
