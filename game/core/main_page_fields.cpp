// What scripts see of the main page: the open page and dialog, the save-me
// offer, the intro, and a crash they can cause before the hero can.
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "engine/driver/field_registry.h"
#include "game/core/main_page_builder.h"
#include "game/core/modules.h"
#include "game/core/run_dialogs.h"
#include "engine/scene_ui/scene_ui.h"

namespace lw {
namespace {

using M = Modules;

// The switch has no default, so a compiler with switch warnings on can point out a new NextPage
// value that has no name yet. The openPage field tests for none before calling this.
const char* PageName(NextPage page) {
    switch (page) {
        case NextPage::highScore: return "highScore";
        case NextPage::openBox: return "openBox";
        case NextPage::achievement: return "achievement";
        case NextPage::none: break;
    }
    return "";
}

// The top-most open dialog: one opened over another is listed first.
std::string OpenDialog(const PageMainGame& page) {
    // The list holds pointers to the references, so it reads what they refer to at the time of the
    // call. Its order decides the answer: with the language list and the settings both open, the
    // language list is reported.
    const std::initializer_list<const ObjectRef*> dialogs{&page.listLanguageBox, &page.mesSetting,    &page.rateBox,
                                                          &page.shareFBBox,      &page.inviteFBBox,   &M::mesSaveMeBox,
                                                          &M::mesNotEnoughKey,   &M::bonusFirstBox,   &page.missionsBox,
                                                          &page.challengeBox,    &page.getKeysBox,    &page.getSkisBox};
    // The answer is the scene object's name, taken from the dialog's layout, not the name of the
    // field that refers to it.
    for (const ObjectRef* dialog : dialogs)
        if (const GameObject* o = dialog->Get(); o && o->ActiveInHierarchy()) return o->Name();
    return "none";
}

// Gives the widget if it is active together with its parents and has an area on screen, otherwise
// null. The widget is tested first, so a null object is not dereferenced.
const ui::Widget* Shown(GameObject* object) {
    const auto* widget = WidgetOf<ui::Widget>(object);
    return widget && object->ActiveInHierarchy() && !widget->ScreenRect().Empty() ? widget : nullptr;
}

bool Overlap(const Rect& a, const Rect& b) { return !Intersect(a, b).Empty(); }

// What the shown power-up timer panels cover: the tutorial caption, the
// run-start buttons, the rival panel, or the lanes (the screen's middle,
// between the outer fifths).
nlohmann::json CoveredByTimers() {
    nlohmann::json covered = nlohmann::json::array();
    GameObject* timers = M::containMesItems.Get();
    const ui::Widget* screen = Shown(M::containMainGame.Get());
    // Without the timers' container or a visible main page there is nothing to compare, and the
    // list stays empty.
    if (!timers || !screen) return covered;
    std::vector<std::pair<std::string, Rect>> others;
    // The caption text is measured, not the whole guide panel, so a timer over the rest of that
    // panel does not count.
    if (const ui::Widget* caption = Shown(M::panelGameGuide.Get() ? M::panelGameGuide->FindDescendant("TextGuideBack") : nullptr))
        others.emplace_back("caption", caption->ScreenRect());
    if (const ui::Widget* rival = Shown(M::panelHighScoreNow.Get())) others.emplace_back("rival", rival->ScreenRect());
    // Buttons are measured one by one, so a timer lying in the gap between two of them covers
    // neither. They share one name in the result.
    if (GameObject* buttons = M::containButtonBuy.Get())
        for (const ObjectRef& child : buttons->Children())
            if (const ui::Widget* button = Shown(child.Get())) others.emplace_back("runStartButton", button->ScreenRect());
    const Rect& all = screen->ScreenRect();
    // On a screen 1000 wide starting at x = 0, the lanes run from 200 to 800 over the full height.
    others.emplace_back("lanes", Rect{all.x + all.width * 0.2f, all.y, all.width * 0.6f, all.height});
    for (const ObjectRef& child : timers->Children()) {
        const ui::Widget* panel = Shown(child.Get());
        if (!panel) continue;
        for (const auto& [name, rect] : others)
            if (Overlap(panel->ScreenRect(), rect) && std::find(covered.begin(), covered.end(), name) == covered.end())
                covered.push_back(name);
    }
    return covered;
}

}  // namespace

// Several lambdas hold a reference to the page, so it must outlive the registered fields. The
// others read Modules at each call and so follow whatever scene is current.
void RegisterMainPageFields(FieldRegistry& fields, PageMainGame& page) {
    fields.Add("openPage", [&page] {
        // The page on screen; pages lead on to others after a run, and the box
        // page opens over the shop.
        const std::pair<const ObjectRef*, const char*> shown[] = {
            {&M::containOpenBox, "openBox"},         {&M::containHighScore, "highScore"},
            {&M::containAchievement, "achievement"}, {&M::containShopItem, "shop"},
            {&M::containHeroConstruct, "hero"}};
        // The first active container wins, so the box page opened over the shop is reported as
        // "openBox".
        for (const auto& [container, name] : shown)
            if (const GameObject* o = container->Get(); o && o->ActiveInHierarchy()) return nlohmann::json(name);
        // Reached when none of those containers is active. The lifecycle's last page is then
        // reported, ahead of the main page.
        if (const NextPage last = page.Lifecycle().LastPage(); last != NextPage::none) return nlohmann::json(PageName(last));
        const GameObject* main = M::containMainGame.Get();
        return nlohmann::json(main && main->ActiveInHierarchy() ? "main" : "none");
    });
    fields.Add("openDialog", [&page] { return nlohmann::json(OpenDialog(page)); });
    fields.Add("saveMeOpen", [&page] { return nlohmann::json(page.Lifecycle().Offer().IsOpen()); });
    fields.Add("saveMeSteps", [&page] { return nlohmann::json(page.Lifecycle().Offer().Countdown().Counted()); });
    fields.Add("saveMePrice", [&page] { return nlohmann::json(page.Lifecycle().SaveMePrice()); });
    fields.Add("introPlaying", [&page] { return nlohmann::json(page.IntroPlaying()); });
    fields.Add("hud.coveredByTimers", [] { return CoveredByTimers(); });
    fields.Add("hud.avatarEffects", [&page] { return nlohmann::json(page.AvatarEffects()); });
    // What the rival panel says its number counts ("" while it is hidden).
    fields.Add("hud.rivalLabel", [] {
        // A hidden panel and a missing label both read as "".
        GameObject* panel = M::panelHighScoreNow.Get();
        const auto* label = panel && panel->ActiveInHierarchy() ? ChildWidget<ui::Text>(panel, "Label") : nullptr;
        return nlohmann::json(label ? label->content : "");
    });
    fields.Add("menu.noProgressNote", [] {
        const GameObject* main = M::containMainGame.Get();
        const GameObject* note = main ? main->FindDescendant("PanelNoProgress") : nullptr;
        return nlohmann::json(note && note->ActiveInHierarchy());
    });
    // Reading gives false at all times, because the field exists for its setter. The setter
    // ignores the text it is given and returns "" on success or the reason for a refusal.
    fields.Add(
        "testCrash", [] { return nlohmann::json(false); },
        [](const std::string&) -> std::string {
            if (M::statusGame != StatusGame::play) return "a crash needs a run in play";
            // The state changes before the offer is opened, so the dialog starts with the run
            // already over.
            M::statusGame = StatusGame::over;
            GameObject* box = M::mesSaveMeBox.Get();
            auto* dialog = box ? box->GetBehaviour<MessageSaveMe>() : nullptr;
            // A missing box, a box without the behaviour and an offer that declines to open all
            // give the same message.
            if (!dialog || !dialog->StartShowMessage()) return "the save-me offer did not open";
            return "";
        });
}

}  // namespace lw
