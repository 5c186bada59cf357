// RGBA8 pictures on the CPU and their file formats: JPEG encode/decode for
// the race's live picture and downloaded avatars, PNG for screenshots.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace lw {

// Rows run from the top of the picture down, four bytes a pixel.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Quality from 1 to 100; an empty result means the image was empty.
std::vector<std::uint8_t> EncodeJpeg(const Image& image, int quality = 75);
// Decodes JPEG or PNG bytes; nullopt when they are not a picture.
std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes);
bool WritePng(const std::filesystem::path& file, const Image& image);

}  // namespace lw
