// Cache misses decode, parse markup and shape; hits are a hash and a compare.
#include "engine/text/shape_cache.h"

#include "engine/text/markup.h"
#include "engine/base/utf8.h"

#include <functional>

namespace lw {

std::size_t ShapeCache::Hash::operator()(const KeyView& k) const {
    std::size_t h = std::hash<std::string_view>{}(k.text);
    h ^= (static_cast<std::size_t>(k.font) * 0x9E3779B97F4A7C15ull) + (h << 6) + (h >> 2);
    h ^= (static_cast<std::size_t>(k.pixelSize) * 0xC2B2AE3D27D4EB4Full) + (h << 6) + (h >> 2);
    return h ^ static_cast<std::size_t>(k.markup);
}

const ShapedText& ShapeCache::Get(const FontLibrary& fonts, std::string_view text, FontId font, int pixelSize,
                                  bool markup) {
    const KeyView key{text, font, pixelSize, markup};
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    if (entries_.size() >= kMaxEntries) entries_.clear();
    ShapedText shaped = Shape(fonts, font, pixelSize, ParseMarkup(DecodeUtf8(text), markup));
    return entries_.emplace(Key{std::string(text), font, pixelSize, markup}, std::move(shaped)).first->second;
}

}  // namespace lw
