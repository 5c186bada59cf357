// Draw-list translation: images and texts are cut to their clip rectangle
// with texture coordinates carried along, and dropped when wholly outside.
#include <gtest/gtest.h>

#include "engine/ui_render/ui_renderer.h"

namespace lw {
namespace {

// Builds small draw lists by hand, passes them through UiRenderer::Build and checks the vertices,
// or their absence, in the Overlay it fills. Quad supplies a rectangle and its clip, both given as
// corner, width and height with y growing upwards; the tests then add the sprite or text.
ui::DrawQuad Quad(Rect rect, Rect clip) {
    ui::DrawQuad q;
    q.rect = rect;
    q.clip = clip;
    return q;
}

TEST(UiRenderer, ImagesAreCutToTheirClip) {
    FontLibrary fonts;
    TextSystem text(fonts);
    UiRenderer renderer(text, nullptr);
    renderer.SetSprite("tile", {TextureHandle{}, UvRect{{0.0f, 0.0f}, {1.0f, 1.0f}}});
    ui::DrawQuad inside = Quad({0, 0, 100, 100}, {0, 0, 200, 200});
    ui::DrawQuad cut = Quad({0, 0, 100, 100}, {0, 50, 200, 200});  // the lower half is outside
    ui::DrawQuad outside = Quad({0, 0, 100, 100}, {150, 150, 10, 10});
    inside.sprite = cut.sprite = outside.sprite = "tile";
    Overlay overlay;
    renderer.Build({inside, cut, outside}, overlay);
    ASSERT_EQ(overlay.Vertices().size(), 8u) << "the quad wholly outside is dropped";
    float minY = 1e9f, maxV = -1.0f, minV = 2.0f;
    // Quads take four vertices and keep list order, so 0 to 3 belong to the uncut quad and 4 to 7
    // to the cut one.
    for (std::size_t i = 4; i < 8; ++i) {
        const OverlayVertex& v = overlay.Vertices()[i];
        minY = std::min(minY, v.position.y);
        maxV = std::max(maxV, v.uv.y);
        minV = std::min(minV, v.uv.y);
    }
    // The surviving part spans y 50 to 100. As v falls from 1 at y 0 to 0 at y 100, the cut edge
    // at y 50 gets 0.5.
    EXPECT_FLOAT_EQ(minY, 50.0f);
    EXPECT_FLOAT_EQ(minV, 0.0f) << "the top row still samples the image's top";
    EXPECT_FLOAT_EQ(maxV, 0.5f) << "the cut edge samples the image's middle";
}

TEST(UiRenderer, TextOutsideItsClipDrawsNothing) {
    FontLibrary fonts;
    TextSystem text(fonts);
    UiRenderer renderer(text, nullptr);
    ui::DrawText shown, hidden;
    shown.fontId = hidden.fontId = fonts.LanguageFont("EN", FontRole::A);
    shown.text = hidden.text = "Row";
    shown.pixelSize = hidden.pixelSize = 20.0f;
    shown.rect = hidden.rect = {0, 0, 100, 30};
    shown.clip = {0, 0, 480, 800};
    // Covers y 400 to 500, while the text rectangle ends at y 30, so the two never meet.
    hidden.clip = {0, 400, 480, 100};
    Overlay withText, withoutText;
    renderer.Build({shown}, withText);
    renderer.Build({hidden}, withoutText);
    EXPECT_FALSE(withText.Empty());
    EXPECT_TRUE(withoutText.Empty());
}

}  // namespace
}  // namespace lw
