// Writes PNGs for looking at text by eye: one line per interface language
// blitted from its quads, a wrapped paragraph, and the first atlas page.
// Usage: text_preview OUTPUT_DIR
#include "engine/text/text_layout.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// One row of the sheet: code and role together choose the font through LanguageFont, and text may
// hold colour tags.
struct Sample {
    const char* code;
    lw::FontRole role;
    const char* text;
};

const Sample kSamples[] = {
    {"EN", lw::FontRole::A, "Double tap to use <color=lime>HOVERBOARD</color>"},
    {"RU", lw::FontRole::B, "Нажмите, чтобы играть. Ёжик съел щи"},
    {"FR", lw::FontRole::B, "Appuyez pour jouer : « œuvre, été, Noël »"},
    {"DE", lw::FontRole::A, "Tippen zum Spielen – Größe, Übung"},
    {"ES", lw::FontRole::B, "¡Toca para jugar! Año, mañana, acción"},
    {"PT", lw::FontRole::B, "Toque para jogar: ação, não, você"},
    {"SA", lw::FontRole::A, "مرحبا، انقر للعب 2024"},
    {"JP", lw::FontRole::B, "タップしてプレイ。日本語のテキスト"},
    {"KR", lw::FontRole::B, "탭하여 플레이하세요. 한국어"},
    {"CN", lw::FontRole::A, "点击开始游戏，最高分数"},
    {"VN", lw::FontRole::B, "Chạm để chơi. Tiếng Việt, điểm cao nhất"},
    {"EN", lw::FontRole::B, "Mixed: Score مرحبا 日本 한국 Привет Việt"},
};

struct Canvas {
    int width, height;
    std::vector<unsigned char> rgb;

    // Starts as white, three bytes per pixel. The cast comes first so that the whole product is
    // computed as size_t.
    Canvas(int w, int h) : width(w), height(h), rgb(static_cast<std::size_t>(w) * h * 3, 255) {}

    // Quads map one atlas pixel to one screen pixel, so nearest sampling is exact.
    void Blit(const lw::TextSystem& text, const lw::TextLayout& layout, int offsetX, int offsetY) {
        const lw::GlyphAtlas& atlas = text.Atlas();
        const int page = atlas.PageSize();
        for (const lw::GlyphQuad& q : layout.quads) {
            const auto pixels = atlas.PagePixels(q.page);
            const int w = static_cast<int>(q.x1 - q.x0), h = static_cast<int>(q.y1 - q.y0);
            // Adding 0.5 rounds to the nearest pixel: a product of 36.9999 would truncate to 36,
            // one column off, but becomes 37. The top row comes from v1 because v1 belongs to the
            // quad's upper edge, y1.
            const int atlasX = static_cast<int>(q.u0 * page + 0.5f), atlasTop = static_cast<int>(q.v1 * page + 0.5f);
            for (int row = 0; row < h; ++row) {
                // Stands in for a smooth gradient with two flat halves: the upper rows take corner
                // 3, the lower ones corner 0. With h = 5, rows 0 and 1 are upper.
                const lw::Rgba c = row < h / 2 ? q.colors[3] : q.colors[0];
                for (int col = 0; col < w; ++col) {
                    const int x = offsetX + static_cast<int>(q.x0) + col;
                    // Layout y grows upwards while image rows grow downwards, hence the flip. With
                    // height 100, offsetY 10 and y1 20, row 0 lies at 29 from the bottom and lands
                    // on image row 70; row 1 lands on 71.
                    const int y = height - 1 - (offsetY + static_cast<int>(q.y1) - 1 - row);
                    // Clips each pixel by itself, so a glyph that is partly outside still draws
                    // the rest.
                    if (x < 0 || y < 0 || x >= width || y >= height) continue;
                    // The atlas holds one coverage byte per pixel, scaled here to 0..1.
                    const float a = pixels[static_cast<std::size_t>(atlasTop + row) * page + atlasX + col] / 255.0f;
                    unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
                    // Mixes by coverage alone: 0 keeps the background and 1 replaces it. The
                    // colour's own alpha takes no part.
                    p[0] = static_cast<unsigned char>(p[0] * (1 - a) + c.r * a);
                    p[1] = static_cast<unsigned char>(p[1] * (1 - a) + c.g * a);
                    p[2] = static_cast<unsigned char>(p[2] * (1 - a) + c.b * a);
                }
            }
        }
    }

    // The far edges are at x0 + w - 1 and y0 + h - 1, so the outline lies inside the w by h box.
    // Corners are set twice, which is harmless because Dot overwrites instead of blending.
    void Frame(int x0, int y0, int w, int h) {
        for (int x = x0; x < x0 + w; ++x) {
            Dot(x, y0);
            Dot(x, y0 + h - 1);
        }
        for (int y = y0; y < y0 + h; ++y) {
            Dot(x0, y);
            Dot(x0 + w - 1, y);
        }
    }
    // Takes y from the bottom, as Blit's offsets do, so a frame and its text can share
    // coordinates.
    void Dot(int x, int yUp) {
        const int y = height - 1 - yUp;
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        p[0] = 200, p[1] = 200, p[2] = 255;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    lw::FontLibrary fonts;
    lw::TextSystem text(fonts);

    constexpr int kLineHeight = 44, kWidth = 760;
    const int count = static_cast<int>(std::size(kSamples));
    // Twelve rows of 44 plus 260 for the paragraph make 788 pixels.
    Canvas lines(kWidth, kLineHeight * count + 260);
    lw::TextLayout layout;
    for (int i = 0; i < count; ++i) {
        lw::TextStyle style;
        style.font = fonts.LanguageFont(kSamples[i].code, kSamples[i].role);
        style.pixelSize = 26;
        style.color = {20, 20, 20, 255};
        style.boxWidth = kWidth - 20;
        style.boxHeight = kLineHeight;
        style.vAlign = lw::VAlign::Middle;
        style.hAlign = std::string(kSamples[i].code) == "SA" ? lw::HAlign::Right : lw::HAlign::Left;
        text.Layout(kSamples[i].text, style, layout);
        // The bottom edge of row i: 744 for the first and 260 for the last, which leaves the strip
        // below 260 to the paragraph.
        const int y = lines.height - (i + 1) * kLineHeight;
        // The frame goes first so that the text is drawn over it.
        lines.Frame(10, y, kWidth - 20, kLineHeight);
        lines.Blit(text, layout, 10, y);
    }

    lw::TextStyle box;
    box.font = fonts.LanguageFont("EN", lw::FontRole::B);
    box.pixelSize = 20;
    box.boxWidth = 360;
    box.boxHeight = 230;
    box.hAlign = lw::HAlign::Center;
    box.vAlign = lw::VAlign::Middle;
    box.gradient = lw::Gradient{lw::ToColor({255, 140, 0, 255}), lw::ToColor({120, 0, 160, 255})};
    text.Layout("Send out invitations to your friends <color=green>(300 coins/ friend)</color>. The more friends you "
                "invite, the more coins you will get.\nタップしてプレイ。日本語のテキストは文字の間で折り返します。",
                box, layout);
    // Must repeat the box's width and height from above; starting at 10 and 230 high, it ends at
    // 240, below the last sample row.
    lines.Frame(200, 10, 360, 230);
    lines.Blit(text, layout, 200, 10);

    const auto linesFile = (dir / "text_lines.png").string();
    stbi_write_png(linesFile.c_str(), lines.width, lines.height, 3, lines.rgb.data(), lines.width * 3);

    // Read only after all the layouts, since they are what fills the atlas.
    const int page = text.Atlas().PageSize();
    const auto atlasPixels = text.Atlas().PagePixels(0);
    // Keeps the picture short, while min stops the writer from reading past the end of a page with
    // fewer than 512 rows.
    const int usedRows = std::min(page, 512);
    const auto atlasFile = (dir / "text_atlas.png").string();
    stbi_write_png(atlasFile.c_str(), page, usedRows, 1, atlasPixels.data(), page);
    std::printf("wrote %s and %s (%d atlas pages)\n", linesFile.c_str(), atlasFile.c_str(), text.Atlas().PageCount());
    return 0;
}
