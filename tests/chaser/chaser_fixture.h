// The hero fixture with a chaser made from its template behind the hero, the
// hero's chaser calls wired to it, and the chaser's sounds recorded.
#pragma once

#include <string>
#include <vector>

#include "game/core/main_page_links.h"
#include "game/runner/chaser_template.h"
#include "game/runner/enemy_controller.h"
#include "tests/runner/hero_fixture.h"

namespace lw::test {

class ChaserScene : public RecordingHeroScene {
public:
    void SetChaserNearFarPoint(bool newPointX) override {
        RecordingHeroScene::SetChaserNearFarPoint(newPointX);
        if (chaser) chaser->SetNearFarPoint(newPointX);
    }
    EnemyController* chaser = nullptr;
};

class ChaserTest : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        hero_->scene = &chaserScene_;
        Modules::audioPoNear = "po_near";
        Modules::audioPoFar = "po_far";
        MainPageLinks::playSound = [this](const AudioClipHandle& clip) { chaserSounds_.push_back(clip); };
        chaser_ = &CreateChaser(world_, ContentDir(), Vec3(-1.3f, 0.0f, -3.5f));
        chaserScene_.chaser = chaser_;
        Frames(1);
        chaser_->ReStart(false);
    }
    void TearDown() override {
        MainPageLinks::playSound = nullptr;
        HeroTest::TearDown();
    }

    float ChaserZ() const { return chaser_->Object().Position().z; }

    ChaserScene chaserScene_;
    EnemyController* chaser_ = nullptr;
    std::vector<AudioClipHandle> chaserSounds_;
};

}  // namespace lw::test
