// The main page's layouts become scene objects; the page and dialog
// behaviours go onto them and Modules receives the parts other code reaches.
#include "game/core/main_page_builder.h"

#include "engine/scene_ui/scene_ui.h"
#include "game/core/modules.h"
#include "game/core/run_dialogs.h"
#include "game/core/widget_template.h"
#include "engine/ui_anim/ui_anim.h"

namespace lw {
namespace {

using M = Modules;

// The root is tested by name before its descendants, so a layout's top object can be asked for as
// well. An unknown name gives an empty reference.
ObjectRef Part(GameObject& root, const char* name) {
    GameObject* part = root.Name() == name ? &root : root.FindDescendant(name);
    return part ? part->Ref() : ObjectRef{};
}

// A camera made here gets the tag too, so the next lookup by tag finds it and no second one is
// created.
GameObject& CameraObject(World& world) {
    if (GameObject* camera = world.FindWithTag("MainCamera")) return *camera;
    GameObject& camera = world.Create("MainCamera");
    camera.tag = "MainCamera";
    return camera;
}

// The names must match the objects in main_page.json. A renamed object raises no error here: its
// reference is simply empty, and code such as SetPanelShowItem then returns without showing
// anything.
void HandOverMainParts(GameObject& main) {
    M::containMainGame = main.Ref();
    M::textCoinPlay = Part(main, "TextCoinPlay");
    M::textScorePlay = Part(main, "TextScorePlay");
    M::textXPointPlay = Part(main, "TextXPointPlay");
    // The high score text is the object called TextScoreRival, so here the field and the layout
    // name differ.
    M::textHighScore = Part(main, "TextScoreRival");
    // Timer panels are created under this object, and ChooseSlot reads the taken slots from its
    // active children.
    M::containMesItems = Part(main, "ContainMesItems");
    M::containButtonBuy = Part(main, "ContainButtonBuy");
    M::containEffectAddPoint = Part(main, "ContainEffectAddPoint");
    M::panelHighScoreNow = Part(main, "PanelHighScoreNow");
    M::panelViewEnemy = Part(main, "PanelViewEnemy");
    M::panelGameGuide = Part(main, "PanelGameGuide");
    M::panelMissions = Part(main, "PanelMissions");
    M::panelChallenge = Part(main, "PanelChallenge");
    // BonusMissionsChallenge reaches into this panel by position: child 1 holds the contents, and
    // in there 0 is the icon, 1 the amount and 2 the title. Reordering the layout breaks it.
    M::panelBonus = Part(main, "PanelBonus");
    M::panelCrackGlass = Part(main, "PanelCrackGlass");
    M::panelBGEffectBonus = Part(main, "PanelBGEffectBonus");
    // Both text banners are also read by position. Their child 1 holds the lines: two for the
    // bonus road, and three for win or lose, where the last two show the reward.
    M::panelTextEffectBonus = Part(main, "PanelTextEffectBonus");
    M::panelTextEffectWinLose = Part(main, "PanelTextEffectWinLose");
    M::panelFakeCity = Part(main, "PanelFakeCity");
    M::parentResultOnline = Part(main, "ParentResultOnline");
}

// The page's parts are spread over three layouts, so all three must be built before this runs.
// Each name is searched under the root it belongs to.
void SetPageParts(PageMainGame& page, GameObject& main, GameObject& buyKeys, GameObject& bonusFirst) {
    page.containUIMenu = Part(main, "ContainUIMenu");
    page.containUIPlay = Part(main, "ContainUIPlay");
    page.textSkis = Part(main, "TextSkis");
    page.textKey = Part(main, "TextKey");
    page.parentSkis = Part(main, "ParentSkis");
    page.parentKey = Part(main, "ParentKey");
    page.buttonPause = Part(main, "ButtonPause");
    page.containEffectAvatar = Part(main, "ContainEffectAvatar");
    page.textTapToPlay = Part(main, "TextTapToPlay");
    page.textButMission = Part(main, "TextButMission");
    page.textButChallenge = Part(main, "TextButChallenge");
    page.textButTopRun = Part(main, "TextButTopRun");
    page.textButHero = Part(main, "TextButHero");
    page.textButShop = Part(main, "TextButShop");
    page.textButOnline = Part(main, "TextButOnline");
    // The game records no video, so its share button stays hidden; its caption is kept localised.
    page.textButUpVideo = Part(main, "TextButUpVideo");
    page.textNoteGetFree = Part(main, "TextNoteGetFree");
    page.textNeedKeys = Part(buyKeys, "TextNeedKeys");
    page.textTotalKeySave = Part(buyKeys, "TextTotalKeySave");
    page.textButApply = Part(buyKeys, "TextButApply");
    page.textButCancel = Part(buyKeys, "TextButCancel");
    page.textTitleBonusFirst = Part(bonusFirst, "TextTitleBonusFirst");
    page.textContentBonusFirst = Part(bonusFirst, "TextContentBonusFirst");
    page.textButtonBonusFirst = Part(bonusFirst, "TextButtonBonusFirst");
}

// Builds one dialog from its layout and adds the animator before the dialog's own behaviour.
// Dialog must be a behaviour that can be constructed from the page.
template <class Dialog>
GameObject& AddDialog(World& world, ui::Widget& uiRoot, const std::string& file, PageMainGame& page) {
    GameObject& dialog = InstantiateLayout(world, file, uiRoot, nullptr);
    // The widget is dereferenced without a test, so the root of a dialog layout has to be a
    // widget.
    ui::Widget& widget = *WidgetOf<ui::Widget>(&dialog);
    // The box grows; the backdrop behind it only fades.
    dialog.AddBehaviour<UiAnimator>("dialog", &widget, ChildWidget<ui::Widget>(&dialog, "Box") ? "Box" : "");
    dialog.AddBehaviour<Dialog>(page);
    return dialog;
}

}  // namespace

PageMainGame& BuildMainPage(GameContext& game) {
    World& world = game.world;
    ui::Widget& uiRoot = game.ui.Root();
    const auto ui = game.content / "ui";

    GameObject& main = InstantiateLayout(world, (ui / "main_page.json").string(), uiRoot, nullptr);
    // Modules gets its parts before the page and dialog behaviours are added, so those can already
    // reach them.
    HandOverMainParts(main);

    // The page comes first, so it reads the back key before any dialog closes
    // itself on the same press.
    GameObject& camera = CameraObject(world);
    PageMainGame& page = camera.AddBehaviour<PageMainGame>(&game);
    // The animator sits on the camera beside the page behaviour, but the widget it is given is the
    // main layout's root.
    camera.AddBehaviour<UiAnimator>("mainPage", WidgetOf<ui::Widget>(&main));
    // Just the path is stored here, while the avatar effect below is made into a template at once.
    page.buttonItemLayout = (ui / "button_item_buy.json").string();
    page.effectAvatar = MakeWidgetTemplate(world, &camera, "EffectAvatar", (ui / "effect_avatar.json").string());

    // SetPageParts needs nothing from this dialog, so its reference goes straight to Modules. The
    // other two are kept as objects because the page takes texts from them.
    M::mesSaveMeBox = AddDialog<MessageSaveMe>(world, uiRoot, (ui / "message_save_me.json").string(), page).Ref();
    GameObject& buyKeys = AddDialog<MessageBuyKeys>(world, uiRoot, (ui / "message_buy_keys.json").string(), page);
    GameObject& bonusFirst =
        AddDialog<MessageBonusFirst>(world, uiRoot, (ui / "message_bonus_first.json").string(), page);
    M::mesNotEnoughKey = buyKeys.Ref();
    M::bonusFirstBox = bonusFirst.Ref();
    // Runs last, when the page and all three layouts it draws from exist.
    SetPageParts(page, main, buyKeys, bonusFirst);
    return page;
}

}  // namespace lw
