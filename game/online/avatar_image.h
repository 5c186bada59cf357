// Avatar pictures from the score lists: which addresses may be fetched, the
// size limits, and the lower-left crop that the lists show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/render/image.h"

namespace lw {

inline constexpr std::size_t kMaxAvatarBytes = 1024 * 1024;
inline constexpr int kMaxAvatarSide = 2048;
inline constexpr int kAvatarCrop = 128;

// Only http(s) addresses are fetched; "Null" and anything else keep the placeholder.
bool IsFetchableAvatar(std::string_view url);

// The picture's lower-left min(w,128) x min(h,128) pixels, rows top first as
// decoders give them; nullopt for bytes that are no picture or too large.
std::optional<Image> DecodeAvatar(std::span<const std::uint8_t> bytes);
Image CropLowerLeft(const Image& image, int maxSide = kAvatarCrop);

}  // namespace lw
