// The character page's behaviour, its strip entries and the turning boards.
#include "game/progression/page_construct_hero.h"

#include <cmath>

#include "engine/graphics/scene_graphics.h"
#include "engine/input/input.h"
#include "engine/scene_ui/scene_ui.h"
#include "engine/ui/layout_loader.h"
#include "game/core/effect_up_score.h"
#include "game/core/modules.h"
#include "game/core/scene_ports.h"
#include "game/language/all_languages.h"
#include "game/online/page_texts.h"
#include "game/progression/shop_prices.h"
#include "game/runner/hero_controller.h"
#include "game/runner/power_up_models.h"
#include "game/track/magnet_controller.h"

namespace lw {

using M = Modules;
using namespace online;

namespace {

constexpr double kMessageSeconds = 1.0;
const Vec3 kBoardThumbAngles{50.0f, -215.0f, -10.0f};

const std::string& Localised(std::string_view key) { return AllLanguages::Get(key, M::indexLanguage); }

GameObject* MainCamera(World& world) { return world.FindWithTag("MainCamera"); }

// Where a point of the screen (viewport pixels) lies `depth` before the camera.
Vec3 ScreenToWorld(World& world, Vec2 pixel, const Rect& viewport, float depth) {
    GameObject* camera = MainCamera(world);
    // Without a camera or with an empty viewport the answer is the world origin, which also keeps
    // the divisions below away from zero.
    if (!camera || viewport.width <= 0.0f || viewport.height <= 0.0f) return Vec3(0.0f);
    const auto* view = camera->GetBehaviour<CameraView>();
    const float fov = glm::radians(view ? view->fieldOfView : 60.0f);
    // Half the height the camera sees at this depth. With a 60 degree field and depth 10 it is 10
    // * tan(30), about 5.77 units.
    const float halfHeight = depth * std::tan(fov * 0.5f);
    const float aspect = viewport.width / viewport.height;
    const float nx = (pixel.x - viewport.x) / viewport.width * 2.0f - 1.0f;
    // Both coordinates run from -1 to 1 across the viewport, and y grows upwards: the bottom edge
    // gives -1 and so moves the point against the camera's Up. The centre gives 0, 0, straight
    // ahead.
    const float ny = (pixel.y - viewport.y) / viewport.height * 2.0f - 1.0f;
    return camera->Position() + camera->Forward() * depth + camera->Right() * (nx * halfHeight * aspect) +
           camera->Up() * (ny * halfHeight);
}

// Angles given for a camera looking along +z, turned with the camera, so a
// model on show faces the viewer wherever the menu's camera looks.
Vec3 FacingCamera(World& world, Vec3 angles) {
    if (const GameObject* camera = MainCamera(world)) {
        const Vec3 f = camera->Forward();
        // A camera looking along +z adds 0 and one looking along +x adds 90, so a yaw of 180
        // becomes 270. Just the yaw follows the camera; its pitch is left out.
        angles.y += glm::degrees(std::atan2(f.x, f.z));
    }
    return angles;
}

// Climbs to the root of the widget tree, whose screen rectangle the callers take as the whole
// viewport. A null widget gives null back.
const ui::Widget* TopWidget(const ui::Widget* w) {
    while (w && w->Parent()) w = w->Parent();
    return w;
}

void PlayMenuClip(HeroController& hero, std::string_view slot) {
    hero.AddClips();
    hero.CallAniMenu(hero.PickClip(slot), 1.0f, true);
}

// With an empty sprite name the image keeps its old sprite but becomes fully transparent, so an
// item without a badge does not show the one of the item before it.
void ShowBadge(const ObjectRef& badge, const std::string& sprite) {
    auto* image = WidgetOf<ui::Image>(badge);
    if (!image) return;
    if (!sprite.empty()) image->sprite = sprite;
    image->color = Vec4(1.0f, 1.0f, 1.0f, sprite.empty() ? 0.0f : 1.0f);
}

}  // namespace

void RotateZModels::FixedUpdate() {
    if (!startStatus) return;
    // The speed is in degrees per second, scaled by the fixed step: 90 with a step of 0.02 s turns
    // 1.8 degrees.
    const float step = speedRotate * GetWorld().GetClock().FixedDeltaTime();
    // Multiplying on the right turns the model about its own z axis, however it is tilted towards
    // the camera.
    Object().SetLocalRotation(Object().LocalRotation() * QuatFromEuler(Vec3(0.0f, 0.0f, step)));
}

// Goes back to originAngle as a world rotation, so that angle must be filled in before the first
// stop. BuildEntry does this before it calls CloseImageFront.
void RotateZModels::StopRotate() {
    startStatus = false;
    Object().SetRotation(QuatFromEuler(originAngle));
}

// The model is an object of the world, not a widget, so scrolling the strip does not move it by
// itself. It is put behind its entry's current screen position here, and nothing happens while
// either of the two is missing.
void ChangeImageClick::LateUpdate() {
    GameObject* o = model.Get();
    auto* entry = WidgetOf<ui::Widget>(&Object());
    if (!o || !entry) return;
    const Rect& r = entry->ScreenRect();
    const Rect& clip = entry->ClipRect();
    // modelLift is a share of the entry's height: an entry at y 100 with height 80 and lift 0.5
    // anchors its model at 140. The same point decides below whether the model is visible.
    const Vec2 centre(r.x + r.width * 0.5f, r.y + r.height * modelLift);
    // A model whose entry is scrolled out of the strip is not drawn.
    o->SetActive(clip.Contains(centre));
    // The position is updated for a hidden model too, so it is already in the right spot when its
    // entry scrolls back into view.
    if (const ui::Widget* top = TopWidget(entry)) o->SetPosition(ScreenToWorld(GetWorld(), centre, top->ScreenRect(), modelDepth));
}

// Marks the entry as chosen. BuildEntry gives the turning behaviour to boards, so a character
// without one just changes the button colour. CloseImageFront undoes both.
void ChangeImageClick::OpenImageFront() {
    if (auto* button = WidgetOf<ui::Image>(&Object())) button->color = colorFontButton;
    if (GameObject* o = model.Get())
        if (auto* turn = o->GetBehaviour<RotateZModels>()) turn->StartRotate();
}

void ChangeImageClick::CloseImageFront() {
    if (auto* button = WidgetOf<ui::Image>(&Object())) button->color = colorOriginButton;
    if (GameObject* o = model.Get())
        if (auto* turn = o->GetBehaviour<RotateZModels>()) turn->StopRotate();
}

void PageConstructHero::Awake() {
    // The names must match the strings passed to Invoke by ShowMessageErrorHero and
    // ShowMessageErrorSkis, or the error text would not be taken back.
    BindMethod("ResetValueOriginHero", [this] { ResetValueOriginHero(); });
    BindMethod("ResetValueOriginSkis", [this] { ResetValueOriginSkis(); });
}

void PageConstructHero::Update() {
    if (input && input->HasGesture(Gesture::Back)) ButtonGoHomeClick();
}

void PageConstructHero::FixedUpdate() {
    // A running strip gets at most one entry per fixed step, which spreads the cost of creating
    // its models over time. The step that yields no index has nothing left to build and centres
    // the strip instead. Both strips can be under way at once, as changing tab does not stop the
    // other.
    for (const bool heroes : {true, false}) {
        StripBuild& build = heroes ? buildHero_ : buildSkis_;
        if (!build.Running()) continue;
        if (const auto index = build.Step())
            BuildEntry(heroes, *index);
        else
            FinishStrip(heroes);
    }
}

void PageConstructHero::CallStart() {
    ChangeAllLanguage();
    // The normal colour is read from the label itself, but not while an error is on it. Otherwise
    // the error colour would be stored as the normal one and ResetValueOriginHero would keep
    // restoring it. The board label below follows the same rule.
    if (const auto* label = WidgetOf<ui::Text>(textValueHero); label && !showErrorHero_) colorOriginButBuyHero_ = label->style.color;
    if (const auto* label = WidgetOf<ui::Text>(textValueSkis); label && !showErrorSkis_) colorOriginButBuySkis_ = label->style.color;
    SetText(textKey, std::to_string(M::totalKey));
    SetText(textCoin, std::to_string(M::totalCoin));
    if (GameObject* score = textHighScore.Get())
        if (auto* effect = score->GetBehaviour<EffectUpScore>()) effect->StartEffect(M::totalScore);
    // A pick that was looked at but not confirmed is dropped here: both picks go back to what is
    // in use. This must come before ButtonBuyHeroClick, which loads the preview and the strip from
    // them. Passing false opens the tab without the button sound.
    codeHeroChoose_ = M::codeHeroUse;
    codeSkisChoose_ = M::codeSkisUse;
    ButtonBuyHeroClick(false);
}

void PageConstructHero::ChangeAllLanguage() {
    SetLocalised(textPlay, "menuPlay");
    SetLocalised(textHome, "playGoHome");
    SetLocalised(textRank, "menuTopRun");
    SetLocalised(textBest, "topScore");
    SetLocalised(textCharactersA, "heroCharacters");
    SetLocalised(textHoverboardA, "heroHoverboard");
    // Notes and value labels get just their font here. Their words depend on the picked item and
    // are written by LoadHeroChoose, LoadSkisChoose and ShowLabel.
    for (const ObjectRef& note : {textNoteHero, textNoteSkis})
        if (auto* text = WidgetOf<ui::Text>(note)) text->style.fontId = AllLanguages::FontB(M::indexLanguage);
    for (const ObjectRef& value : {textValueHero, textValueSkis})
        if (auto* text = WidgetOf<ui::Text>(value)) text->style.fontId = AllLanguages::FontA(M::indexLanguage);
}

void PageConstructHero::SelectTab(bool heroes) {
    SetShown(panelBuyHero, heroes);
    SetShown(panelBuySkis, !heroes);
    // Without a styles file the panels still switch and the tabs keep the look they have.
    if (stylesFile.empty()) return;
    if (auto* tab = WidgetOf<ui::Button>(tabHero)) ui::ApplyLayoutStyle(*tab, stylesFile, heroes ? "tabSelected" : "tab");
    if (auto* tab = WidgetOf<ui::Button>(tabSkis)) ui::ApplyLayoutStyle(*tab, stylesFile, heroes ? "tab" : "tabSelected");
}

void PageConstructHero::ButtonBuyHeroClick(bool playAudio) {
    if (playAudio) PlayButtonSound();
    SelectTab(true);
    // This clears the strip and restarts its build, whose entries appear in later FixedUpdate
    // calls. The large preview from LoadHeroChoose is there at once.
    LoadListHero();
    LoadHeroChoose();
}

void PageConstructHero::ButtonBuySkisClick(bool playAudio) {
    if (playAudio) PlayButtonSound();
    SelectTab(false);
    LoadListSkis();
    LoadSkisChoose();
}

// The preview stands showDepth ahead of the camera and showDrop below its line of sight, measured
// along the camera's own axes, so it keeps its place on screen if the camera is tilted.
Vec3 PageConstructHero::ShowPoint() const {
    GameObject* camera = MainCamera(GetWorld());
    if (!camera) return Vec3(0.0f);
    return camera->Position() + camera->Forward() * showDepth - camera->Up() * showDrop;
}

GameObject* PageConstructHero::MakeModel(const CatalogueItem& item, bool hero) {
    // The prefab is dereferenced without a test, so a catalogue item must have one. The model goes
    // under the page's container and is hidden together with it.
    GameObject& model = Instantiate(GetWorld(), *item.prefab, M::containHeroConstruct.Get());
    if (hero) {
        if (auto* controller = model.GetBehaviour<HeroController>()) controller->SetupShowMenu(2);
    } else {
        // A board on show attracts no coins and throws no sparks.
        if (auto* magnet = model.GetBehaviour<MagnetController>()) magnet->SetEnabled(false);
    }
    return &model;
}

void PageConstructHero::LoadHeroChoose() {
    if (GameObject* old = heroChooseShow_.Get()) GetWorld().DestroyImmediate(old);
    // The reference is cleared before the lookup, so a code that finds no item leaves no preview
    // and LoadSkisChoose can see that none exists.
    heroChooseShow_ = {};
    const int index = CatalogueIndex(catalogue.characters, codeHeroChoose_);
    const CatalogueItem* item = CatalogueAt(catalogue.characters, index);
    if (!item) return;
    GameObject* model = MakeModel(*item, true);
    heroChooseShow_ = model->Ref();
    model->SetPosition(ShowPoint());
    model->SetLocalScale(Vec3(scaleShow));
    model->SetRotation(QuatFromEuler(FacingCamera(GetWorld(), {0.0f, 180.0f, 0.0f})));
    if (auto* hero = model->GetBehaviour<HeroController>()) PlayMenuClip(*hero, "aniIdleMenu");
    ShowBadge(iconHeroSale, item->iconSale);
    SetText(textNoteHero, AllLanguages::Get("heroInfoHero", item->note, M::indexLanguage));
    // The label depends on codeHeroChoose_, which the callers set before loading.
    ShowLabel(true);
    if (!item->voice.empty()) M::PlayAudioClipFree(item->voice, false);
}

void PageConstructHero::LoadSkisChoose() {
    const CatalogueItem* board = CatalogueAt(catalogue.hoverboards, CatalogueIndex(catalogue.hoverboards, codeSkisChoose_));
    // An unknown board returns before anything is touched, so the preview already on show stays as
    // it was.
    if (!board) return;
    // The character is kept from one board to the next and built just when there is none.
    // LoadHeroChoose then also fills in the character's note and label and plays its voice.
    if (!heroChooseShow_.Get()) LoadHeroChoose();
    GameObject* model = heroChooseShow_.Get();
    if (!model) return;
    model->SetPosition(ShowPoint());
    model->SetLocalScale(Vec3(scaleShow));
    model->SetRotation(QuatFromEuler(FacingCamera(GetWorld(), {20.0f, 180.0f, 0.0f})));
    if (auto* hero = model->GetBehaviour<HeroController>()) {
        // The board has to be stored first, because the attach call below takes it from mySkis.
        hero->mySkis = BoardTemplate(board->code);
        PlayMenuClip(*hero, "aniRunSkis");
        // The board of the previous pick goes first. The character is reused, so without this step
        // the boards would pile up on it.
        M::RemoveModelUseItem(model, "Skis");
        if (GameObject* ridden = AttachPowerUpModel(model, hero->codeBody, hero->mySkis.Get(), "Skis"))
            if (auto* magnet = ridden->GetBehaviour<MagnetController>()) magnet->SetEnabled(false);
        // What the character holds in the menu is put away to ride.
        for (const std::string& path : hero->listObjectHide)
            if (GameObject* part = model->FindChild(path)) part->SetActive(false);
    }
    ShowBadge(iconSkisSale, board->iconSale);
    SetText(textNoteSkis, AllLanguages::Get("heroInfoHoverboard", board->note, M::indexLanguage));
    ShowLabel(false);
}

// Compares the picked code with the one in use and with the unlocked list, and shows the price for
// an item that is neither. It has to run again whenever one of these changes.
void PageConstructHero::ShowLabel(bool heroes) {
    const auto& items = heroes ? catalogue.characters : catalogue.hoverboards;
    const std::string& code = heroes ? codeHeroChoose_ : codeSkisChoose_;
    const CatalogueItem* item = CatalogueAt(items, CatalogueIndex(items, code));
    if (!item) return;
    std::string text;
    switch (LabelState(code, heroes ? M::codeHeroUse : M::codeSkisUse, heroes ? M::listHeroUnlock : M::listSkisUnlock)) {
        case ChoiceLabel::selected: text = Localised("heroSelected"); break;
        case ChoiceLabel::unlocked: text = Localised("heroUnlocked"); break;
        case ChoiceLabel::price: text = std::to_string(CataloguePrice(item->cost)); break;
    }
    (heroes ? valueOriginButBuyHero_ : valueOriginButBuySkis_) = text;
    // An error on the label keeps its second; the restore then shows this.
    if (!(heroes ? showErrorHero_ : showErrorSkis_)) SetText(heroes ? textValueHero : textValueSkis, text);
}

void PageConstructHero::LoadListHero() {
    // The 8 extra units are a margin of 4 at both ends, matching the 4 that BuildEntry adds to an
    // entry's x. Five entries of width 100 make 508.
    if (auto* list = WidgetOf<ui::ScrollList>(contentHero)) list->contentSize = entryWidth * float(catalogue.characters.size()) + 8.0f;
    // The loop ends because DestroyImmediate removes the child at once and ChildCount drops with
    // each pass. A delayed destroy would leave child 0 in place and loop forever.
    if (GameObject* content = contentHero.Get())
        while (content->ChildCount() > 0) GetWorld().DestroyImmediate(content->Child(0));
    buildHero_.Restart(static_cast<int>(catalogue.characters.size()));
}

void PageConstructHero::LoadListSkis() {
    if (auto* list = WidgetOf<ui::ScrollList>(contentSkis)) list->contentSize = entryWidth * float(catalogue.hoverboards.size()) + 8.0f;
    if (GameObject* content = contentSkis.Get())
        while (content->ChildCount() > 0) GetWorld().DestroyImmediate(content->Child(0));
    buildSkis_.Restart(static_cast<int>(catalogue.hoverboards.size()));
}

void PageConstructHero::BuildEntry(bool heroes, int index) {
    const CatalogueItem* item = CatalogueAt(heroes ? catalogue.characters : catalogue.hoverboards, index);
    GameObject* content = (heroes ? contentHero : contentSkis).Get();
    auto* list = WidgetOf<ui::Widget>(content);
    // A missing item or container skips this one entry. The build has already moved on to the next
    // index.
    if (!item || !content || !list) return;
    GameObject& entry = InstantiateLayout(GetWorld(), itemLayout, *list, content);
    const std::string name = (heroes ? "EntryHero" : "EntrySkis") + item->code;
    entry.SetName(name);
    auto* button = WidgetOf<ui::Button>(&entry);
    if (button) {
        button->name = name;
        button->position.x = 4.0f + entryWidth * float(index);
    }
    auto& click = entry.AddBehaviour<ChangeImageClick>();
    // ResetButtonList compares this code with the chosen one to decide which entries to close.
    click.codeObject = item->code;
    ShowBadge(Modules::GetChildObject(&entry, "Badge") ? Modules::GetChildObject(&entry, "Badge")->Ref() : ObjectRef{},
              item->iconSale);
    GameObject* model = MakeModel(*item, heroes);
    // As a child of the entry the model is destroyed with it when the strip is rebuilt.
    // ChangeImageClick then sets its position, so just scale and rotation are given here.
    model->SetParent(&entry, false);
    click.model = model->Ref();
    if (heroes) {
        model->SetLocalScale(Vec3(scaleShowThumHero));
        model->SetRotation(QuatFromEuler(FacingCamera(GetWorld(), {0.0f, 180.0f, 0.0f})));
        if (auto* hero = model->GetBehaviour<HeroController>()) PlayMenuClip(*hero, "aniIdleMenu");
    } else {
        click.modelLift = 0.5f;  // a board is held by its middle
        model->SetLocalScale(Vec3(scaleShowThumSkis));
        model->SetRotation(QuatFromEuler(FacingCamera(GetWorld(), kBoardThumbAngles)));
        auto& turn = model->AddBehaviour<RotateZModels>();
        // Taken after the board has been turned to the camera and before the entry is opened or
        // closed below, since StopRotate returns to this angle.
        turn.originAngle = model->EulerAngles();
    }
    const std::string& chosen = heroes ? codeHeroChoose_ : codeSkisChoose_;
    // The index is kept for FinishStrip, which scrolls to it once the strip is complete. If no
    // entry matches, the index from before remains.
    if (item->code == chosen) {
        click.OpenImageFront();
        (heroes ? indexChooseHero_ : indexChooseSkis_) = index;
    } else {
        click.CloseImageFront();
    }
    // The code is copied and the entry held by reference handle, so the handler does not depend on
    // the catalogue item or on the entry still existing. The click closes the other entries
    // through ResetButtonList, which passes over the chosen one; opening that one is left to the
    // last step here.
    if (button)
        button->onClick = [this, heroes, code = item->code, ref = entry.Ref()] {
            if (heroes)
                ButtonHeroClick(code);
            else
                ButtonSkisClick(code);
            if (GameObject* o = ref.Get())
                if (auto* c = o->GetBehaviour<ChangeImageClick>()) c->OpenImageFront();
        };
}

void PageConstructHero::FinishStrip(bool heroes) {
    auto* list = WidgetOf<ui::ScrollList>(heroes ? contentHero : contentSkis);
    if (!list) return;
    // The chosen entry in the middle of the strip.
    const float index = float(heroes ? indexChooseHero_ : indexChooseSkis_);
    const ui::Widget* top = TopWidget(list);
    // Screen pixels per layout unit. A root 960 pixels wide gives 2, so a list 800 pixels wide
    // measures 400 units. A root without a width falls back to 1 and avoids a division by zero
    // below.
    const float pixelsPerUnit = top && top->ScreenRect().width > 0.0f ? top->ScreenRect().width / 480.0f : 1.0f;
    const float width = list->ScreenRect().width / pixelsPerUnit;
    // Puts the entry's middle on the middle of the visible part. With width 100, index 4 and 400
    // visible units the scroll is 400 - 150 = 250: the view's middle is then at 450, as is the
    // entry's, leaving aside the small margin.
    list->SetScrollPosition(entryWidth * index - (width - entryWidth) * 0.5f);
}

// A click changes the preview and the marked entry but buys and saves nothing; that is left to
// Choose. The code is set first because LoadHeroChoose reads it.
void PageConstructHero::ButtonHeroClick(const std::string& code) {
    PlayButtonSound();
    codeHeroChoose_ = code;
    LoadHeroChoose();
    ResetButtonListHero(code);
}

void PageConstructHero::ButtonSkisClick(const std::string& code) {
    PlayButtonSound();
    codeSkisChoose_ = code;
    LoadSkisChoose();
    ResetButtonListSkis(code);
}

void PageConstructHero::ResetButtonList(const ObjectRef& content, const std::string& codeActive) {
    GameObject* o = content.Get();
    if (!o) return;
    for (std::size_t i = 0; i < o->ChildCount(); ++i)
        if (GameObject* entry = o->Child(i))
            if (auto* click = entry->GetBehaviour<ChangeImageClick>(); click && click->codeObject != codeActive)
                click->CloseImageFront();
}

void PageConstructHero::ResetButtonListHero(const std::string& codeActive) { ResetButtonList(contentHero, codeActive); }
void PageConstructHero::ResetButtonListSkis(const std::string& codeActive) { ResetButtonList(contentSkis, codeActive); }

void PageConstructHero::Choose(bool heroes) {
    // Taps are ignored while the error is showing, so the message cannot be restarted and no
    // purchase runs under it.
    if (heroes ? showErrorHero_ : showErrorSkis_) return;
    PlayButtonSound();
    const auto& items = heroes ? catalogue.characters : catalogue.hoverboards;
    const std::string code = heroes ? codeHeroChoose_ : codeSkisChoose_;
    const CatalogueItem* item = CatalogueAt(items, CatalogueIndex(items, code));
    if (!item) return;
    StringList& unlocked = heroes ? M::listHeroUnlock : M::listSkisUnlock;
    // There are three ways on from here. Too few coins shows the error and changes nothing, a
    // purchase pays and unlocks and then goes on to the selection, and an item already unlocked
    // goes straight there at no cost. A bought item is therefore also put to use at once.
    const Choice choice = ChooseItem(code, unlocked, M::totalCoin, CataloguePrice(item->cost));
    if (choice.result == ChoiceResult::notEnough) {
        if (heroes)
            ShowMessageErrorHero(Localised("heroNotEnough"));
        else
            ShowMessageErrorSkis(Localised("heroNotEnough"));
        return;
    }
    if (choice.result == ChoiceResult::bought) {
        // The remaining coins come from ChooseItem, so the price is not subtracted a second time
        // here.
        M::totalCoin = choice.coins;
        M::SaveCoin();
        SetText(textCoin, std::to_string(M::totalCoin));
        unlocked.push_back(code);
        if (heroes)
            M::SaveListHeroUnlock();
        else
            M::SaveListSkisUnlock();
    }
    if (heroes) {
        M::codeHeroUse = code;
        M::SaveBodyHero();
    } else {
        M::codeSkisUse = code;
        M::SaveSkisHero();
    }
    // Must follow the changes above: it reads both the code in use and the unlocked list, and now
    // finds the item selected.
    ShowLabel(heroes);
    // The menu character is rebuilt with the new choice on the way back.
    M::statusGame = StatusGame::over;
}

void PageConstructHero::ButtonCoinHeroClick() { Choose(true); }
void PageConstructHero::ButtonCoinSkisClick() { Choose(false); }

void PageConstructHero::ShowMessageErrorHero(const std::string& textError) {
    // While this flag is set, ShowLabel leaves the error text alone, Choose ignores taps and
    // CallStart does not sample the label colour. ResetValueOriginHero clears it after
    // kMessageSeconds.
    showErrorHero_ = true;
    SetText(textValueHero, textError);
    SetTextColour(textValueHero, colorError);
    Invoke("ResetValueOriginHero", kMessageSeconds);
}

void PageConstructHero::ShowMessageErrorSkis(const std::string& textError) {
    showErrorSkis_ = true;
    SetText(textValueSkis, textError);
    SetTextColour(textValueSkis, colorError);
    Invoke("ResetValueOriginSkis", kMessageSeconds);
}

void PageConstructHero::ResetValueOriginHero() {
    showErrorHero_ = false;
    // Restores what ShowLabel stored last, so if another character was picked during the error,
    // that one's label appears.
    SetText(textValueHero, valueOriginButBuyHero_);
    SetTextColour(textValueHero, colorOriginButBuyHero_);
}

void PageConstructHero::ResetValueOriginSkis() {
    showErrorSkis_ = false;
    SetText(textValueSkis, valueOriginButBuySkis_);
    SetTextColour(textValueSkis, colorOriginButBuySkis_);
}

void PageConstructHero::ButtonPlayClick() {
    PlayButtonSound();
    // Set before the return to the main page, so the flag is already up when that page takes over.
    // ButtonGoHomeClick takes the same way back without setting it.
    M::autoTapPlay = true;
    SetShown(M::containHeroConstruct, false);
    ReturnToMainPage(GetWorld(), true);
}

void PageConstructHero::ButtonGoHomeClick() {
    PlayButtonSound();
    SetShown(M::containHeroConstruct, false);
    ReturnToMainPage(GetWorld(), false);
}

void PageConstructHero::ButtonRankClick() {
    PlayButtonSound();
    GameObject* page = M::containAchievement.Get();
    // Tested before this page is hidden, so without an achievement page the player stays here and
    // does not face an empty screen.
    if (!page) return;
    SetShown(M::containHeroConstruct, false);
    page->SetActive(true);
    ScenePorts* ports = CurrentPorts();
    // The start of the opened page goes through the scene's port and is handed that page's own
    // camera object. It is skipped if the camera, the ports or the callback is missing, though the
    // page is already showing by then.
    if (GameObject* camera = M::GetChildObject(page, "MainCamera"); camera && ports && ports->callStartPage)
        ports->callStartPage(*camera);
}

}  // namespace lw
