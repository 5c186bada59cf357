// A real hero (tests/runner's fixture) with the HUD's timer-panel container,
// the panel templates, the power-up models and a progress store of its own,
// so pickups run end to end: trigger contact, panel countdown, the end.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/prefs/preferences.h"
#include "engine/scene_ui/scene_ui.h"
#include "engine/ui/ui.h"
#include "game/core/feedback_builder.h"
#include "game/core/save_load_data.h"
#include "game/runner/panel_show_use_item.h"
#include "game/runner/power_up_models.h"
#include "game/track/item_information.h"
#include "tests/runner/hero_fixture.h"

namespace lw::test {

class PowerUpTest : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        folder_ = std::filesystem::temp_directory_path() /
                  ("lw_powerups_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder_);
        store_ = std::make_unique<Preferences>(folder_);
        SaveLoadData::UseStore(store_.get());
        GameObject& hud = MirrorWidgets(world_, ui_.Root().Add<ui::Widget>("ContainMesItems"), nullptr);
        Modules::containMesItems = hud.Ref();
        Modules::textCoinPlay = MirrorWidgets(world_, ui_.Root().Add<ui::Text>("TextCoinPlay"), nullptr).Ref();
        Modules::textXPointPlay = MirrorWidgets(world_, ui_.Root().Add<ui::Text>("TextXPointPlay"), nullptr).Ref();
        BuildHudFeedback(world_, ContentDir() / "ui");
        BuildPowerUps(world_, ContentDir(), nullptr);
    }

    void TearDown() override {
        // Widgets go with their objects, so the objects go first.
        world_.DestroyAll();
        SaveLoadData::UseStore(nullptr);
        store_.reset();
        std::filesystem::remove_all(folder_);
        HeroTest::TearDown();
    }

    // What a HUD text shows.
    static std::string Shown(const ObjectRef& text) {
        const auto* widget = WidgetOf<ui::Text>(text);
        return widget ? widget->content : "";
    }

    // An item whose trigger the hero touches on the next physics step.
    GameObject& PlaceItem(TypeItems type, float x = 0.0f) {
        GameObject& item = world_.Create("Item");
        item.layer = kLayerDefault;
        item.SetPosition(Vec3(x, HeroPosition().y + 1.3f, 0.0f));
        item.AddBehaviour<BoxCollider>(Vec3(1.5f), Vec3(0.0f), true);
        item.AddBehaviour<ItemInformation>().typeItem = type;
        world_.Create("Model", &item);
        return item;
    }

    void PickUp(TypeItems type, float x = 0.0f) {
        PlaceItem(type, x);
        Frames(3);
    }

    static PanelShowUseItem* Panel(TypeItems type) {
        const GameObject* contain = Modules::containMesItems.Get();
        if (!contain) return nullptr;
        for (const ObjectRef& child : contain->Children())
            if (auto* panel = child && child->ActiveSelf() ? child->GetBehaviour<PanelShowUseItem>() : nullptr;
                panel && panel->codeItemNow == type)
                return panel;
        return nullptr;
    }

    static std::string Stored(const std::string& key) { return SaveLoadData::LoadData(key, true); }

    bool HasModel(const char* name) const { return Modules::GetChildObject(&hero_->Object(), name) != nullptr; }

    ui::Ui ui_;
    std::filesystem::path folder_;
    std::unique_ptr<Preferences> store_;
};

}  // namespace lw::test
