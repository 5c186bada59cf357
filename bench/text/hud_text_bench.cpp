// Cost of laying out one HUD frame's texts (about ten short strings) once
// they have been seen: the per-frame price of the interface's text.
#include "engine/text/text_layout.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

struct HudText {
    const char* text;
    const char* language;
    int size;
};

const HudText kHud[] = {
    {"128450", "EN", 32},         {"x12", "EN", 26},
    {"<color=yellow>1 250</color>", "EN", 24}, {"HIGH SCORE", "EN", 18},
    {"3", "EN", 40},              {"Save me!", "EN", 28},
    {"Double tap to\nuse <color=lime>HOVERBOARD</color>", "EN", 20},
    {"مرحبا بك", "SA", 22},       {"タップしてプレイ", "JP", 22},
    {"Chạm để chơi", "VN", 22},
};

void BM_HudFrameLayout(benchmark::State& state) {
    lw::FontLibrary fonts;
    lw::TextSystem text(fonts);
    std::vector<lw::TextStyle> styles;
    for (const HudText& h : kHud) {
        lw::TextStyle style;
        style.font = fonts.LanguageFont(h.language, lw::FontRole::A);
        style.pixelSize = h.size;
        style.boxWidth = 200;
        style.hAlign = lw::HAlign::Center;
        styles.push_back(style);
    }
    std::vector<lw::TextLayout> layouts(std::size(kHud));
    auto frame = [&] {
        for (std::size_t i = 0; i < std::size(kHud); ++i) text.Layout(kHud[i].text, styles[i], layouts[i]);
    };
    frame();
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(layouts.data());
    }
    std::size_t quads = 0;
    for (const auto& l : layouts) quads += l.quads.size();
    state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(BM_HudFrameLayout);

// A first sighting: decoding, markup, bidi, shaping; the glyphs are already in the atlas.
void BM_ShapeUnseenScore(benchmark::State& state) {
    lw::FontLibrary fonts;
    lw::TextSystem text(fonts);
    lw::TextStyle style;
    style.font = fonts.LanguageFont("EN", lw::FontRole::A);
    style.pixelSize = 32;
    lw::TextLayout layout;
    long score = 100000;
    for (auto _ : state) {
        text.Layout(std::to_string(++score), style, layout);
        benchmark::DoNotOptimize(layout.quads.data());
    }
}
BENCHMARK(BM_ShapeUnseenScore);

}  // namespace
