// Picture coding through stb (Debian's libstb holds the implementations).
#include "engine/render/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>

namespace lw {
namespace {

// Turns an Image into JPEG bytes or a PNG file, and picture bytes back into an Image. Both writers
// first demand positive sizes and exactly width * height * 4 bytes, because stb reads that many
// through a bare pointer: a 2 by 3 picture needs 24. The decoder asks stb for four channels, so
// its result has that same layout.
bool IsWellFormed(const Image& image) {
    return image.width > 0 && image.height > 0 &&
           image.rgba.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
}

// stb may hand over the file in many pieces, so each one goes after the last.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(const Image& image, int quality) {
    std::vector<std::uint8_t> out;
    if (!IsWellFormed(image)) return out;
    if (!stbi_write_jpg_to_func(AppendBytes, &out, image.width, image.height, 4, image.rgba.data(),
                                std::clamp(quality, 1, 100)))
        out.clear();
    return out;
}

std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes) {
    // stb takes the length as an int, so a larger buffer is refused before the cast could change
    // it.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) return std::nullopt;
    Image image{w, h, std::vector<std::uint8_t>(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)};
    stbi_image_free(pixels);
    return image;
}

bool WritePng(const std::filesystem::path& file, const Image& image) {
    if (!IsWellFormed(image)) return false;
    return stbi_write_png(file.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) != 0;
}

}  // namespace lw
