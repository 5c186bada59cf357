// Turns the interface's draw list into overlay quads: images from named
// sprites, texts laid out by the text engine over its glyph atlas, which is
// uploaded to the GPU as it grows. Also the interface's real text measurer.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/render/overlay.h"
#include "engine/render/renderer.h"
#include "engine/text/text_layout.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/text_measurer.h"

namespace lw {

struct Sprite {
    TextureHandle texture;  // none: plain colour
    UvRect uv;
    // For sliced drawing: the share of the sprite's width and height that
    // each corner takes (0: never sliced).
    float corner = 0.0f;
};

class UiRenderer final : public ui::TextMeasurer {
public:
    // `renderer` is null headless: layout still runs, nothing is uploaded.
    UiRenderer(TextSystem& text, Renderer* renderer);
    ~UiRenderer() override;

    void SetSprite(const std::string& name, const Sprite& sprite) { sprites_[name] = sprite; }
    bool HasSprite(const std::string& name) const { return sprites_.count(name) != 0; }

    Vec2 Measure(std::string_view text, int fontId, float size, float wrapWidth, bool rich) const override;

    // Appends the list's quads and texts to `overlay`, then uploads the atlas.
    void Build(const ui::DrawList& list, Overlay& overlay);

private:
    void AddImage(const ui::DrawQuad& quad, Overlay& overlay);
    void AddSliced(const ui::DrawQuad& quad, const Sprite& sprite, Overlay& overlay);
    void AddText(const ui::DrawText& text, Overlay& overlay);
    void UploadAtlas();

    TextSystem& text_;
    Renderer* renderer_;
    std::map<std::string, Sprite> sprites_;
    std::vector<TextureHandle> atlasPages_;
    TextLayout scratch_;
};

}  // namespace lw
