// Discs are painted with a one-pixel soft edge; labels are laid out by the
// text engine and copied from its glyph atlas as coverage.
#include "game/app/game_sprites.h"

#include <cmath>

#include "engine/content/json_reader.h"

namespace lw {
namespace {

Vec4 ParseColour(const JsonReader& field) {
    const std::string text = field.Text();
    const bool hex = text.size() == 7 && text[0] == '#' &&
                     text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!hex) field.Fail("colour must be #RRGGBB");
    const auto byte = [&](int at) { return float(std::stoi(text.substr(std::size_t(at), 2), nullptr, 16)) / 255.0f; };
    return {byte(1), byte(3), byte(5), 1.0f};
}

void Blend(Image& image, int x, int y, const Vec4& colour, float coverage) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height || coverage <= 0.0f) return;
    std::uint8_t* p = &image.rgba[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4];
    const float a = std::min(1.0f, coverage) * colour.a;
    for (int c = 0; c < 3; ++c) p[c] = std::uint8_t(std::lround(p[c] * (1.0f - a) + colour[c] * 255.0f * a));
    p[3] = std::uint8_t(std::lround(std::min(255.0f, p[3] + (255.0f - p[3]) * a)));
}

void PaintDisc(Image& image, const Vec4& colour) {
    const float r = image.width * 0.5f - 1.0f, c = image.width * 0.5f;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
            Blend(image, x, y, colour, std::clamp(r - d + 0.5f, 0.0f, 1.0f));
        }
}

void PaintLabel(Image& image, TextSystem& text, FontId font, const std::string& label, const Vec4& colour) {
    TextStyle style;
    style.font = font;
    style.pixelSize = label.size() > 1 ? image.width * 2 / 5 : image.width / 2;
    style.boxWidth = float(image.width);
    style.boxHeight = float(image.height);
    style.hAlign = HAlign::Center;
    style.vAlign = VAlign::Middle;
    style.wordWrap = false;
    style.markup = false;
    TextLayout layout;
    text.Layout(label, style, layout);
    const GlyphAtlas& atlas = text.Atlas();
    const int page = atlas.PageSize();
    for (const GlyphQuad& g : layout.quads) {
        const auto pixels = atlas.PagePixels(g.page);
        for (int y = int(std::floor(g.y0)); y < int(std::ceil(g.y1)); ++y)
            for (int x = int(std::floor(g.x0)); x < int(std::ceil(g.x1)); ++x) {
                // Box y grows upward; image rows and atlas v grow downward.
                const float tx = (x + 0.5f - g.x0) / (g.x1 - g.x0), ty = (y + 0.5f - g.y0) / (g.y1 - g.y0);
                const int u = std::clamp(int((g.u0 + (g.u1 - g.u0) * tx) * page), 0, page - 1);
                const int v = std::clamp(int((g.v0 + (g.v1 - g.v0) * ty) * page), 0, page - 1);
                Blend(image, x, image.height - 1 - y, colour, pixels[std::size_t(v) * std::size_t(page) + std::size_t(u)] / 255.0f);
            }
    }
}

}  // namespace

void PaintGameSprites(Runtime& runtime, const std::filesystem::path& file) {
    const JsonDocument document = JsonDocument::Load(file);
    JsonReader root(document);
    root.ExpectObject();
    root.Skip("comment");
    const int size = root.Integer("size", 8, 512, 128);
    JsonReader sprites = root.Require("sprites");
    sprites.ExpectArray();
    root.RejectUnknown();
    Renderer* renderer = runtime.GetRenderer();
    const FontId font = runtime.Fonts().LanguageFont("EN", FontRole::A);
    for (std::size_t i = 0; i < sprites.Size(); ++i) {
        JsonReader s = sprites.Item(i);
        s.ExpectObject();
        const std::string name = s.Text("name");
        const Vec4 colour = ParseColour(s.Require("colour"));
        const std::string label = s.Text("label", "");
        const auto labelField = s.Take("labelColour");
        const Vec4 labelColour = labelField ? ParseColour(*labelField) : Vec4(1.0f);
        s.RejectUnknown();
        if (!renderer) continue;  // checked, but nothing to paint on
        Image image{size, size, std::vector<std::uint8_t>(std::size_t(size) * std::size_t(size) * 4, 0)};
        PaintDisc(image, colour);
        // Premultiplied edges look dark on tints: keep the disc's colour under its soft edge.
        for (std::size_t p = 0; p < image.rgba.size(); p += 4)
            if (image.rgba[p + 3] > 0 && image.rgba[p + 3] < 255)
                for (int c = 0; c < 3; ++c) image.rgba[p + std::size_t(c)] = std::uint8_t(std::lround(colour[c] * 255.0f));
        if (!label.empty()) PaintLabel(image, runtime.Text(), font, label, labelColour);
        runtime.UiDraw().SetSprite(name, {renderer->CreateTexture(image), UvRect{}});
    }
}

}  // namespace lw
