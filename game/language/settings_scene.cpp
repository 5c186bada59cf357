// The settings dialog and the language list over it, as scene objects.
#include "game/language/settings_scene.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/driver/field_registry.h"
#include "engine/scene_ui/scene_ui.h"
#include "engine/ui_anim/ui_anim.h"
#include "game/core/game_context.h"
#include "game/core/message_pause_game.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/language/message_list_language.h"
#include "game/language/message_setting.h"

namespace lw {
namespace {

using M = Modules;

// A missing part gives an empty reference, which MessageSetting skips when it fills its texts.
ObjectRef Part(GameObject& root, const char* name) {
    GameObject* part = root.FindDescendant(name);
    return part ? part->Ref() : ObjectRef{};
}

// The language list on its own scene object "ListLanguageBox": it reads the
// back key each frame and hides at the end of its closing animation.
class ListLanguageBox : public Behaviour {
public:
    // Takes over the dialog but only refers to the input, which must outlive this object.
    ListLanguageBox(std::unique_ptr<MessageListLanguage> list, const Input& input)
        : list_(std::move(list)), input_(input) {}
    void Awake() override {
        BindMethod("PlayAudioShow", [] { M::PlayAudioClipFree(M::audioShowMessage, false); });
        BindMethod("DeactiveBox", [this] { Object().SetActive(false); });
    }
    void Update() override { list_->Update(input_); }
    MessageListLanguage& List() { return *list_; }

private:
    std::unique_ptr<MessageListLanguage> list_;
    const Input& input_;
};

// Fills only what lies inside the dialog's own layout. The list, the camera and the bending object
// come from elsewhere and are set in BuildSettingsDialogs. A name that differs from the layout
// leaves its row without updates and raises no error.
void FillSettingParts(MessageSetting& setting, GameObject& box) {
    setting.valueLanguage = Part(box, "ValueLanguage");
    setting.valueVolumeBG = Part(box, "ValueVolumeBG");
    setting.valueVolumeAT = Part(box, "ValueVolumeAT");
    setting.valueReducedEffect = Part(box, "ValueReducedEffect");
    setting.valueSkyEffect = Part(box, "ValueSkyEffect");
    setting.valueCountryEnemy = Part(box, "ValueCountryEnemy");
    setting.valueCurvedWorld = Part(box, "ValueCurvedWorld");
    setting.iconFlag = Part(box, "IconFlag");
    setting.sliderSensitivity = Part(box, "SliderSensitivity");
    setting.textTitle = Part(box, "TextTitle");
    setting.textLanguage = Part(box, "TextLanguage");
    setting.textBGMusic = Part(box, "TextBGMusic");
    setting.textAGMusic = Part(box, "TextAGMusic");
    setting.textLevelEffect = Part(box, "TextLevelEffect");
    setting.textSkyEffect = Part(box, "TextSkyEffect");
    setting.textSensitivity = Part(box, "TextSensitivity");
    setting.textCompetitor = Part(box, "TextCompetitor");
    setting.textCurvedWorld = Part(box, "TextCurvedWorld");
    setting.textButtonPrivacyPolicy = Part(box, "TextButtonPrivacyPolicy");
    setting.textButtonQuitGame = Part(box, "TextButtonQuitGame");
}

// The steps depend on each other: the holder must exist before the dialog loads its tree under it,
// and the tree must be there before MirrorWidgets makes scene objects from the holder. The
// animator and the behaviour then go on the object that results.
GameObject& BuildListLanguage(GameContext& game, PageMainGame& page, const std::string& file) {
    auto panel = std::make_unique<ui::Widget>("ListLanguageBox");
    panel->anchorMin = Vec2(0.0f);
    panel->anchorMax = Vec2(1.0f);
    panel->size = Vec2(0.0f);
    // Hidden from the start; ButtonLanguageClick activates it.
    panel->active = false;
    ui::Widget& holder = game.ui.Root().AddChild(std::move(panel));

    // The hooks are made before the object they animate.
    auto boxRef = std::make_shared<ObjectRef>();
    LanguageListHooks hooks;
    // The dialog is looked up at each call and not kept, so a reference that leads to no object,
    // or to one without the behaviour, makes the hook do nothing.
    hooks.refreshSetting = [&page] {
        GameObject* setting = page.mesSetting.Get();
        if (auto* dialog = setting ? setting->GetBehaviour<MessageSetting>() : nullptr) dialog->StartShowMessage();
    };
    hooks.refreshPause = [&page] {
        GameObject* pause = page.mesPauseGame.Get();
        if (auto* dialog = pause ? pause->GetBehaviour<MessagePauseGame>() : nullptr) dialog->UpdateLanguages();
    };
    hooks.changeAllLanguage = [&page] { page.ChangeAllLanguage(); };
    // Shares the reference instead of copying its value, which is still empty at this point and is
    // filled in after MirrorWidgets. A plain copy would stay empty and no trigger would reach the
    // animator.
    hooks.setTrigger = [boxRef](std::string_view trigger) { FireUiTrigger(boxRef->Get(), std::string(trigger)); };
    hooks.playButtonSound = [] { M::PlayAudioClipFree(M::audioButton, false); };
    auto list = std::make_unique<MessageListLanguage>(holder, file, std::move(hooks));
    // Taken while `list` still owns the dialog, as the pointer is null once it has moved into the
    // behaviour below. The widget itself belongs to the tree under the holder, so the move does
    // not disturb it.
    ui::Widget& listRoot = list->Root();

    GameObject& box = MirrorWidgets(game.world, holder, nullptr);
    *boxRef = box.Ref();
    box.AddBehaviour<UiAnimator>("dialog", &listRoot, "Box");
    box.AddBehaviour<ListLanguageBox>(std::move(list), game.input);
    return box;
}

}  // namespace

// The closures made here keep references to the page and to both boxes, so these must live as long
// as the dialogs, the button action and the registered fields.
void BuildSettingsDialogs(GameContext& game, PageMainGame& page, std::function<void()> endApplication) {
    World& world = game.world;
    const auto ui = game.content / "ui";
    GameObject& box = InstantiateLayout(world, (ui / "message_setting.json").string(), game.ui.Root(), nullptr);
    box.AddBehaviour<UiAnimator>("dialog", WidgetOf<ui::Widget>(&box), "Box");
    auto& setting = box.AddBehaviour<MessageSetting>(game.platform, &game.input);
    FillSettingParts(setting, box);
    // The page's own object carries the music: ButtonVolumeBGClick hands it to the loop call, and
    // the field "settings.musicVolume" reads the AudioPlayer found on it.
    setting.mainCamera = page.ObjectRefOf();
    // Looked up once, so the object must be in the world before this function runs.
    if (GameObject* bend = world.Find("CurvedWorld")) setting.curvedWorld = bend->Ref();
    setting.updateValueSensitivity = [&page] { page.UpdateValueSensitivity(); };
    setting.endApplication = std::move(endApplication);
    // Set before the list is opened, because the list's refreshSetting hook finds this dialog
    // through the page.
    page.mesSetting = box.Ref();

    GameObject& list = BuildListLanguage(game, page, (ui / "message_list_language.json").string());
    page.listLanguageBox = list.Ref();
    setting.listLanguages = list.Ref();
    setting.startListLanguage = [&list] {
        if (auto* host = list.GetBehaviour<ListLanguageBox>()) host->List().StartShowMessage();
    };

    // Activating comes first and lets OnEnable note the frame, which keeps the same back press
    // from closing the dialog. The texts are then filled from Modules before the opening trigger
    // fires, so the animation starts with current values.
    page.BindButtonAction("ButtonSettingClick", [&box, &setting] {
        box.SetActive(true);
        setting.StartShowMessage();
        FireUiTrigger(&box, "TriOpen");
    });

    FieldRegistry& fields = game.fields;
    // Fields are registered as functions, so a script that reads one gets the value of that moment
    // and not the one at start.
    fields.Add("settings.swipeThreshold", [&page] { return nlohmann::json(page.Swipes().minSwipeDistX); });
    fields.Add("settings.musicVolume", [&page] {
        auto* player = page.Object().GetBehaviour<AudioPlayer>();
        // A missing player gives -1, which tells it apart from music that is turned down to 0. The
        // slider's field below does the same.
        return nlohmann::json(player ? player->source.Volume() : -1.0f);
    });
    // What each label and value shows, as "setting.<widget name>".
    for (const char* name : {"TextTitle", "TextLanguage", "TextBGMusic", "TextAGMusic", "TextLevelEffect", "TextSkyEffect",
                             "TextSensitivity", "TextCompetitor", "TextCurvedWorld", "TextButtonPrivacyPolicy",
                             "TextButtonQuitGame", "ValueLanguage", "ValueVolumeBG", "ValueVolumeAT", "ValueReducedEffect",
                             "ValueSkyEffect", "ValueCountryEnemy", "ValueCurvedWorld"})
        fields.Add(std::string("setting.") + name, [&box, name] {
            // `name` is a pointer to a string literal, so it stays valid after the loop. A missing
            // widget reads as an empty text.
            auto* text = ChildWidget<ui::Text>(&box, name);
            return nlohmann::json(text ? text->content : "");
        });
    fields.Add("setting.SliderSensitivity", [&box] {
        auto* slider = ChildWidget<ui::Slider>(&box, "SliderSensitivity");
        return nlohmann::json(slider ? slider->Value() : -1.0f);
    });
}

}  // namespace lw
