// Avatar decoding: the size limits are checked on the header before any
// pixel is decoded, then the picture is cut to its lower-left corner.
#include "game/online/avatar_image.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>

#include "engine/http/form_encoding.h"

namespace lw {

bool IsFetchableAvatar(std::string_view url) { return url != "Null" && IsHttpUrl(std::string(url)); }

std::optional<Image> DecodeAvatar(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > kMaxAvatarBytes) return std::nullopt;
    // The header first: a small file can claim a picture too large to decode.
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) return std::nullopt;
    if (w <= 0 || h <= 0 || w > kMaxAvatarSide || h > kMaxAvatarSide) return std::nullopt;
    std::optional<Image> image = DecodeImage(bytes);
    if (!image || image->width <= 0 || image->height <= 0 || image->width > kMaxAvatarSide ||
        image->height > kMaxAvatarSide)
        return std::nullopt;
    return CropLowerLeft(*image);
}

Image CropLowerLeft(const Image& image, int maxSide) {
    Image out;
    out.width = std::min(image.width, maxSide);
    out.height = std::min(image.height, maxSide);
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    // The lowest rows come last in a top-first picture.
    const int firstRow = image.height - out.height;
    for (int y = 0; y < out.height; ++y) {
        const std::uint8_t* from = image.rgba.data() + (static_cast<std::size_t>(firstRow + y) * image.width) * 4;
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * out.width * 4, from,
                    static_cast<std::size_t>(out.width) * 4);
    }
    return out;
}

}  // namespace lw
