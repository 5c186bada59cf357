// The language ports, and which of the main page's buttons grow with their labels.
#include "game/app/game_links.h"

#include <nlohmann/json.hpp>

#include "engine/scene_ui/scene_ui.h"
#include "game/core/modules.h"
#include "game/language/all_languages.h"
#include "game/language/auto_scale_ui_label.h"
#include "game/language/untranslated_texts.h"

namespace lw {

// Gives scenes their access to translations and lets menu buttons follow the length of their
// labels. The port callbacks look up AllLanguages and Modules::indexLanguage when called, not when
// connected, so a later change of the index reaches the fonts without connecting again. The
// untranslated-texts field works the same way on the widget tree. The label scaling is applied
// once to a main page that is already built.
void ConnectLanguagePorts(ScenePorts& ports) {
    ports.localised = [](std::string_view key) { return AllLanguages::Text(key); };
    ports.localisedItem = [](std::string_view key, int item) { return AllLanguages::Text(key, item); };
    ports.languageFont = [](bool second) {
        return second ? AllLanguages::FontB(Modules::indexLanguage) : AllLanguages::FontA(Modules::indexLanguage);
    };
}

void RegisterLanguageFields(FieldRegistry& fields, const ui::Widget& root) {
    // The tree is held by reference and searched at each read, so `root` must outlive the field.
    fields.Add("ui.untranslatedTexts",
               [&root] { return nlohmann::json(UntranslatedTexts(root, Modules::indexLanguage)); });
}

namespace {

// The widths follow each button's font: an icon and margins, then about one
// capital's advance per character.
struct GrowingButton {
    const char* button;
    const char* label;
    float widthStart;
    float widthPerUnit;
};
// Each row names a button, then the text child inside it whose length drives the width.
constexpr GrowingButton kGrowingButtons[] = {
    {"ButtonMissions", "TextButMission", 56.0f, 11.0f},
    {"ButtonChallenge", "TextButChallenge", 56.0f, 11.0f},
    {"ButtonRate", "Label", 30.0f, 7.5f},
    {"ButtonShareFacebook", "Label", 30.0f, 7.5f},
    {"ButtonInviteFacebook", "Label", 30.0f, 7.5f},
    {"Yinsi", "Label", 30.0f, 7.5f},
    {"kefu", "Label", 30.0f, 7.5f},
};

}  // namespace

void AutoScaleMenuLabels(GameObject& main) {
    for (const GrowingButton& g : kGrowingButtons) {
        GameObject* button = main.FindDescendant(g.button);
        auto* background = WidgetOf<ui::Widget>(button);
        auto* label = button ? ChildWidget<ui::Text>(button, g.label) : nullptr;
        // A row whose widgets are not both found is skipped, and the remaining buttons still get
        // their scaling.
        if (!background || !label) continue;
        auto& scale = button->AddBehaviour<AutoScaleUILabel>(*label, *background);
        scale.widthStart = g.widthStart;
        scale.widthPerUnit = g.widthPerUnit;
    }
    // The bar gets a row behaviour of its own, separate from the buttons' scaling above.
    if (GameObject* bar = main.FindDescendant("BarSmall"))
        if (auto* row = WidgetOf<ui::Widget>(bar)) bar->AddBehaviour<AutoScaleRow>(*row);
}

}  // namespace lw
