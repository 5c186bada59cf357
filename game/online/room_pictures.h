// Pictures that arrive from the other player: the live view of its run and
// its avatar. Both come from the network, so both are checked before they are
// decoded: size in bytes, JPEG only, and the dimensions the JPEG declares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/render/image.h"

namespace lw {

inline constexpr int kLiveWidth = 60;
inline constexpr int kLiveHeight = 80;
inline constexpr int kLiveQuality = 75;  // JPEG quality of the sent pictures
inline constexpr std::size_t kMaxLivePictureBytes = 32 * 1024;
inline constexpr int kMaxLivePictureSide = 256;
inline constexpr std::size_t kMaxRoomAvatarBytes = 64 * 1024;
inline constexpr int kMaxRoomAvatarSide = 256;

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The frame size a JPEG declares in its first start-of-frame marker, read
// without decoding; nullopt when the bytes are not a JPEG.
std::optional<PictureSize> JpegSize(std::span<const std::uint8_t> bytes);

// A live picture to show: at most 32 KiB of JPEG whose 60x80 rectangle fits
// (and at most 256 pixels a side); nullopt keeps the placeholder.
std::optional<Image> DecodeLivePicture(std::span<const std::uint8_t> bytes);

// An avatar: at most 64 KiB of JPEG, at most 256x256.
std::optional<Image> DecodeRoomAvatar(std::span<const std::uint8_t> bytes);

// The top-left 60x80 of a picture at least that large.
Image LiveRectangle(const Image& picture);

}  // namespace lw
