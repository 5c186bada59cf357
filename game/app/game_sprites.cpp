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

// Flags fill a 3:2 band across the middle of the square picture; their
// shapes are given in the flag's own shares (x right, y up, both 0 to 1).
constexpr float kFlagBottom = 1.0f / 6.0f, kFlagHeight = 2.0f / 3.0f;

float FlagBand(Vec2 p, float x0, float y0, float x1, float y1) {
    const Vec2 lo(x0, kFlagBottom + y0 * kFlagHeight), hi(x1, kFlagBottom + y1 * kFlagHeight);
    return Box(p, (lo + hi) * 0.5f, (hi - lo) * 0.5f);
}
float Whole(Vec2 p) { return FlagBand(p, 0.0f, 0.0f, 1.0f, 1.0f); }
Vec2 FlagPoint(float x, float y) { return {x, kFlagBottom + y * kFlagHeight}; }

// A five-pointed star of outer radius `r` (picture shares) pointing up.
float Star(Vec2 p, Vec2 centre, float r) {
    const Vec2 k1(0.809017f, -0.587785f), k2(-k1.x, k1.y);
    Vec2 q(std::fabs(p.x - centre.x), p.y - centre.y);
    q -= 2.0f * std::max(glm::dot(k1, q), 0.0f) * k1;
    q -= 2.0f * std::max(glm::dot(k2, q), 0.0f) * k2;
    q.x = std::fabs(q.x);
    q.y -= r;
    const Vec2 ba = 0.382f * Vec2(-k1.y, k1.x) - Vec2(0.0f, 1.0f);
    const float h = std::clamp(glm::dot(q, ba) / glm::dot(ba, ba), 0.0f, r);
    const float side = q.y * ba.x - q.x * ba.y;
    return glm::length(q - ba * h) * (side < 0.0f ? -1.0f : 1.0f);
}

// A band of half-width `half` along the line through the flag's centre at `degrees`, kept inside the flag.
float Diagonal(Vec2 p, float degrees, float half) {
    const float a = degrees * 3.14159265f / 180.0f;
    const Vec2 d = p - FlagPoint(0.5f, 0.5f);
    return std::max(std::fabs(-std::sin(a) * d.x + std::cos(a) * d.y) - half, Whole(p));
}

std::vector<Layer> Stripes(bool vertical, std::vector<std::pair<float, const char*>> bands) {
    std::vector<Layer> layers;
    float at = 0.0f;
    for (const auto& [share, colour] : bands) {
        const float from = at, to = at + share;
        layers.push_back({vertical ? std::function<float(Vec2)>([=](Vec2 p) { return FlagBand(p, from, 0.0f, to, 1.0f); })
                                   : std::function<float(Vec2)>([=](Vec2 p) { return FlagBand(p, 0.0f, 1.0f - to, 1.0f, 1.0f - from); }),
                          Hex(colour)});
        at = to;
    }
    return layers;
}

// Simplified national flags of the interface languages, by language code.
std::optional<std::vector<Layer>> FlagPicture(const std::string& code) {
    if (code == "RU") return Stripes(false, {{1.0f / 3, "#FFFFFF"}, {1.0f / 3, "#0039A6"}, {1.0f / 3, "#D52B1E"}});
    if (code == "FR") return Stripes(true, {{1.0f / 3, "#0055A4"}, {1.0f / 3, "#FFFFFF"}, {1.0f / 3, "#EF4135"}});
    if (code == "DE") return Stripes(false, {{1.0f / 3, "#000000"}, {1.0f / 3, "#DD0000"}, {1.0f / 3, "#FFCE00"}});
    if (code == "ES") return Stripes(false, {{0.25f, "#AA151B"}, {0.5f, "#F1BF00"}, {0.25f, "#AA151B"}});
    if (code == "PT") {
        auto layers = Stripes(true, {{0.4f, "#006600"}, {0.6f, "#FF0000"}});
        layers.push_back({[](Vec2 p) { return Circle(p, FlagPoint(0.4f, 0.5f), 0.14f); }, Hex("#FFE000")});
        return layers;
    }
    if (code == "SA")
        return std::vector<Layer>{{Whole, Hex("#006C35")},
                                  {[](Vec2 p) { return FlagBand(p, 0.2f, 0.5f, 0.8f, 0.72f); }, Hex("#FFFFFF")},
                                  {[](Vec2 p) { return FlagBand(p, 0.22f, 0.3f, 0.78f, 0.36f); }, Hex("#FFFFFF")}};
    if (code == "JP")
        return std::vector<Layer>{{Whole, Hex("#FFFFFF")},
                                  {[](Vec2 p) { return Circle(p, FlagPoint(0.5f, 0.5f), 0.2f); }, Hex("#BC002D")}};
    if (code == "KR") {
        std::vector<Layer> layers{{Whole, Hex("#FFFFFF")},
                                  {[](Vec2 p) { return Circle(p, FlagPoint(0.5f, 0.5f), 0.16f); }, Hex("#0047A0")},
                                  {[](Vec2 p) { return std::max(Circle(p, FlagPoint(0.5f, 0.5f), 0.16f), FlagPoint(0.5f, 0.5f).y - p.y); },
                                   Hex("#CD2E3A")}};
        for (const Vec2 corner : {Vec2(0.17f, 0.78f), Vec2(0.83f, 0.78f), Vec2(0.17f, 0.22f), Vec2(0.83f, 0.22f)}) {
            const float tilt = (corner.x < 0.5f) == (corner.y > 0.5f) ? -56.0f : 56.0f;
            layers.push_back({[=](Vec2 p) {
                                  const Vec2 q = Rotated(p - FlagPoint(corner.x, corner.y) + Vec2(0.5f), tilt);
                                  return Box(q, {0.5f, 0.5f}, {0.07f, 0.045f});
                              },
                              Hex("#000000")});
        }
        return layers;
    }
    if (code == "CN") {
        std::vector<Layer> layers{{Whole, Hex("#DE2910")},
                                  {[](Vec2 p) { return Star(p, FlagPoint(0.17f, 0.75f), 0.1f); }, Hex("#FFDE00")}};
        for (const Vec2 at : {Vec2(0.33f, 0.9f), Vec2(0.4f, 0.8f), Vec2(0.4f, 0.65f), Vec2(0.33f, 0.55f)})
            layers.push_back({[=](Vec2 p) { return Star(p, FlagPoint(at.x, at.y), 0.035f); }, Hex("#FFDE00")});
        return layers;
    }
    if (code == "VN")
        return std::vector<Layer>{{Whole, Hex("#DA251D")},
                                  {[](Vec2 p) { return Star(p, FlagPoint(0.5f, 0.5f), 0.2f); }, Hex("#FFFF00")}};
    if (code == "EN") {
        const float across = 33.7f;  // the flag's diagonal
        return std::vector<Layer>{
            {Whole, Hex("#012169")},
            {[=](Vec2 p) { return std::min(Diagonal(p, across, 0.06f), Diagonal(p, -across, 0.06f)); }, Hex("#FFFFFF")},
            {[=](Vec2 p) { return std::min(Diagonal(p, across, 0.02f), Diagonal(p, -across, 0.02f)); }, Hex("#C8102E")},
            {[](Vec2 p) { return std::min(FlagBand(p, 0.0f, 0.37f, 1.0f, 0.63f), FlagBand(p, 0.41f, 0.0f, 0.59f, 1.0f)); },
             Hex("#FFFFFF")},
            {[](Vec2 p) { return std::min(FlagBand(p, 0.0f, 0.42f, 1.0f, 0.58f), FlagBand(p, 0.45f, 0.0f, 0.55f, 1.0f)); },
             Hex("#C8102E")}};
    }
    return std::nullopt;
}

std::vector<Layer> Picture(const JsonReader& field) {
    const std::string name = field.Text();
    if (name == "burst") return BurstPicture();
    if (name == "panel") return RoundedPicture(kPanelMargin, kPanelRadius);
    if (name == "button") return RoundedPicture(kButtonMargin, kButtonRadius);
    if (name == "coin") return CoinPicture();
    if (name == "key") return KeyPicture();
    if (name == "magnet") return MagnetPicture();
    if (name.rfind("flag", 0) == 0)
        if (auto flag = FlagPicture(name.substr(4))) return *flag;
    field.Fail("unknown picture \"" + name + "\" (panel, button, burst, coin, key, magnet or flag<language code>)");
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
