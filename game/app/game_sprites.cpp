// Discs and pictures are painted from signed distances with a one-pixel soft
// edge; icon glyphs are laid out by the text engine in the icon font and
// copied from its glyph atlas as coverage.
#include "game/app/game_sprites.h"

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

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

// Shapes of our own pictures, in units of the image's width with y upward;
// each gives the signed distance to its edge (negative inside).
float Circle(Vec2 p, Vec2 c, float r) { return std::hypot(p.x - c.x, p.y - c.y) - r; }
float Box(Vec2 p, Vec2 c, Vec2 half) {
    const float dx = std::fabs(p.x - c.x) - half.x, dy = std::fabs(p.y - c.y) - half.y;
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f);
}
Vec2 Rotated(Vec2 p, float degrees) {
    const float a = degrees * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
    const Vec2 d(p.x - 0.5f, p.y - 0.5f);
    return {0.5f + d.x * c - d.y * s, 0.5f + d.x * s + d.y * c};
}

struct Layer {
    std::function<float(Vec2)> distance;
    Vec4 colour;
    float soft = 0.0f;  // width of the edge's fade in shares of the width; 0: one pixel
};

void PaintLayers(Image& image, const std::vector<Layer>& layers) {
    const float w = float(image.width);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Vec2 p((x + 0.5f) / w, 1.0f - (y + 0.5f) / w);
            for (const Layer& layer : layers) {
                const float d = layer.distance(p);
                Blend(image, x, y, layer.colour, std::clamp(layer.soft > 0.0f ? 0.5f - d / layer.soft : 0.5f - d * w, 0.0f, 1.0f));
            }
        }
}

// Colours of our own pictures, "#RRGGBB".
Vec4 Hex(const char* text) {
    const auto byte = [&](int at) { return float(std::stoi(std::string(text + at, 2), nullptr, 16)) / 255.0f; };
    return {byte(1), byte(3), byte(5), 1.0f};
}

// A gold coin: dark rim, face, an inner ring pressed into it and a shine.
std::vector<Layer> CoinPicture() {
    const Vec2 c(0.5f, 0.5f);
    return {
        {[c](Vec2 p) { return Circle(p, c, 0.47f); }, Hex("#B07A00")},
        {[c](Vec2 p) { return Circle(p, c, 0.41f); }, Hex("#FFC83D")},
        {[c](Vec2 p) { return std::fabs(Circle(p, c, 0.29f)) - 0.025f; }, Hex("#E0A100")},
        {[c](Vec2 p) { return Box(p, c, {0.05f, 0.17f}); }, Hex("#E0A100")},
        {[](Vec2 p) { return std::max(std::fabs(Circle(p, {0.5f, 0.5f}, 0.35f)) - 0.03f, -(p.y - p.x) - 0.12f); },
         Vec4(1.0f, 1.0f, 1.0f, 0.55f)},
    };
}

// A key lying at a slant: round bow with a hole, shaft and two teeth,
// outlined in a darker shade.
std::vector<Layer> KeyPicture() {
    auto shape = [](Vec2 q, float grow) {
        const Vec2 p = Rotated(q, 40.0f);
        const float bow = std::max(Circle(p, {0.27f, 0.5f}, 0.19f), -Circle(p, {0.27f, 0.5f}, 0.08f));
        const float shaft = Box(p, {0.64f, 0.5f}, {0.25f, 0.055f});
        const float teeth = std::min(Box(p, {0.76f, 0.41f}, {0.035f, 0.08f}), Box(p, {0.86f, 0.41f}, {0.035f, 0.08f}));
        return std::min({bow, shaft, teeth}) - grow;
    };
    return {
        {[shape](Vec2 p) { return shape(p, 0.035f); }, Hex("#0D4F8B")},
        {[shape](Vec2 p) { return shape(p, 0.0f); }, Hex("#4FC3F7")},
        {[](Vec2 q) {
             const Vec2 p = Rotated(q, 40.0f);
             return std::max(std::fabs(Circle(p, {0.27f, 0.5f}, 0.135f)) - 0.018f, -(p.y - 0.5f));
         },
         Vec4(1.0f, 1.0f, 1.0f, 0.6f)},
    };
}

// A horseshoe magnet, red with steel tips (the icon font has no magnet).
std::vector<Layer> MagnetPicture() {
    auto horseshoe = [](Vec2 p, float bottom, float top) {
        const Vec2 c(0.5f, 0.56f);
        const float arch = std::max(std::max(Circle(p, c, 0.34f), -Circle(p, c, 0.14f)), c.y - p.y);
        const float legs = std::min(Box(p, {0.26f, (bottom + top) * 0.5f}, {0.1f, (top - bottom) * 0.5f}),
                                    Box(p, {0.74f, (bottom + top) * 0.5f}, {0.1f, (top - bottom) * 0.5f}));
        return std::min(top > 0.55f ? arch : 1.0f, legs);
    };
    return {
        {[horseshoe](Vec2 p) { return horseshoe(p, 0.12f, 0.56f) - 0.03f; }, Hex("#5A0A0A")},
        {[horseshoe](Vec2 p) { return horseshoe(p, 0.27f, 0.56f); }, Hex("#E53935")},
        {[horseshoe](Vec2 p) { return horseshoe(p, 0.12f, 0.26f); }, Hex("#ECEFF1")},
    };
}

// A white rounded rectangle over a soft shadow, painted to be drawn sliced:
// `margin` (the shadow's room) plus `radius` make each corner, in shares of
// the picture's width.
constexpr float kPanelMargin = 0.09f, kPanelRadius = 0.2f;
constexpr float kButtonMargin = 0.05f, kButtonRadius = 0.17f;

float RoundedBox(Vec2 p, float margin, float radius, float drop) {
    const float half = 0.5f - margin - radius;
    return Box(p, {0.5f, 0.5f + drop}, {half, half}) - radius;
}

std::vector<Layer> RoundedPicture(float margin, float radius) {
    // The shadow sits a little lower and fades out across the margin.
    return {
        {[=](Vec2 p) { return RoundedBox(p, margin, radius, -margin * 0.3f) - margin * 0.35f; },
         Vec4(0.0f, 0.0f, 0.0f, 0.35f), margin * 1.3f},
        {[=](Vec2 p) { return RoundedBox(p, margin, radius, 0.0f); }, Vec4(1.0f)},
    };
}

// Sixteen soft rays around a glow, fading outward (the high-score burst).
std::vector<Layer> BurstPicture() {
    auto rays = [](Vec2 p) {
        const float dx = p.x - 0.5f, dy = p.y - 0.5f, r = std::hypot(dx, dy);
        const float wedge = std::fabs(std::sin(std::atan2(dy, dx) * 8.0f));  // 0 on a ray's axis
        // Rays widen outward; about an eighth of the wedge is the distance across.
        return std::max((wedge - 0.28f) * r * 0.125f, r - 0.49f);
    };
    return {
        {rays, Vec4(1.0f, 0.86f, 0.35f, 0.45f), 0.012f},
        {[](Vec2 p) { return Circle(p, {0.5f, 0.5f}, 0.12f); }, Vec4(1.0f, 0.95f, 0.7f, 0.7f), 0.12f},
    };
}

std::vector<Layer> Picture(const JsonReader& field) {
    const std::string name = field.Text();
    if (name == "burst") return BurstPicture();
    if (name == "panel") return RoundedPicture(kPanelMargin, kPanelRadius);
    if (name == "button") return RoundedPicture(kButtonMargin, kButtonRadius);
    if (name == "coin") return CoinPicture();
    if (name == "key") return KeyPicture();
    if (name == "magnet") return MagnetPicture();
    field.Fail("unknown picture \"" + name + "\" (panel, button, burst, coin, key or magnet)");
}

// The share of the picture each corner takes when drawn sliced; 0 for
// pictures that only scale.
float PictureCorner(const std::string& name) {
    if (name == "panel") return kPanelMargin + kPanelRadius + 0.02f;
    if (name == "button") return kButtonMargin + kButtonRadius + 0.02f;
    return 0.0f;
}

std::string Utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

// "e8b8" (the icon font's codepoint, as its documentation lists it) or a throw.
char32_t IconCodepoint(const JsonReader& field) {
    const std::string text = field.Text();
    std::size_t used = 0;
    unsigned long value = 0;
    try {
        value = std::stoul(text, &used, 16);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || text.size() != 4) field.Fail("\"icon\" must be 4 hex digits");
    return char32_t(value);
}

void PaintGlyph(Image& image, TextSystem& text, FontId font, const std::string& glyph, float share, const Vec4& colour) {
    TextStyle style;
    style.font = font;
    style.pixelSize = int(std::lround(image.width * share));
    style.boxWidth = float(image.width);
    style.boxHeight = float(image.height);
    style.hAlign = HAlign::Center;
    style.vAlign = VAlign::Middle;
    style.wordWrap = false;
    style.markup = false;
    TextLayout layout;
    text.Layout(glyph, style, layout);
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
    const FontId icons = runtime.Fonts().IconFont();
    for (std::size_t i = 0; i < sprites.Size(); ++i) {
        JsonReader s = sprites.Item(i);
        s.ExpectObject();
        const std::string name = s.Text("name");
        const auto discField = s.Take("colour");
        const std::optional<Vec4> disc = discField ? std::optional(ParseColour(*discField)) : std::nullopt;
        const auto iconField = s.Take("icon");
        const char32_t codepoint = iconField ? IconCodepoint(*iconField) : 0;
        if (codepoint && !runtime.Fonts().Covers(icons, codepoint))
            iconField->Fail("the icon font has no glyph " + iconField->Text());
        const auto iconColourField = s.Take("iconColour");
        const Vec4 iconColour = iconColourField ? ParseColour(*iconColourField) : Vec4(1.0f);
        const auto pictureField = s.Take("picture");
        const std::string pictureName = pictureField ? pictureField->Text() : "";
        const std::vector<Layer> picture = pictureField ? Picture(*pictureField) : std::vector<Layer>{};
        s.RejectUnknown();
        if (!disc && !codepoint && picture.empty()) s.Fail("needs a \"colour\", an \"icon\" or a \"picture\"");
        if (!renderer) continue;  // checked, but nothing to paint on
        Image image{size, size, std::vector<std::uint8_t>(std::size_t(size) * std::size_t(size) * 4, 0)};
        if (disc) PaintDisc(image, *disc);
        PaintLayers(image, picture);
        // On a disc the symbol leaves a margin; alone it fills the picture.
        if (codepoint) PaintGlyph(image, runtime.Text(), icons, Utf8(codepoint), disc ? 0.62f : 0.95f, iconColour);
        // Painting over transparency leaves colours premultiplied; the
        // renderer takes them straight, else soft edges look dark.
        for (std::size_t p = 0; p < image.rgba.size(); p += 4)
            if (const int a = image.rgba[p + 3]; a > 0 && a < 255)
                for (int c = 0; c < 3; ++c)
                    image.rgba[p + std::size_t(c)] = std::uint8_t(std::min(255, image.rgba[p + std::size_t(c)] * 255 / a));
        runtime.UiDraw().SetSprite(name, {renderer->CreateTexture(image), UvRect{}, PictureCorner(pictureName)});
    }
}

}  // namespace lw
