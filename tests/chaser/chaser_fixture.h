// The hero fixture with a chaser made from its template behind the hero, the
// hero reaching it as the game's hero does, and the sounds recorded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/runner/chaser_template.h"
#include "game/runner/enemy_controller.h"
#include "tests/runner/hero_fixture.h"
#include "tests/support/played_sounds.h"

namespace lw::test {

class ChaserTest : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        // Two different clips, so the record tells them apart.
        Modules::audioPoNear = "chaser";
        Modules::audioPoFar = "crash";
        sounds_ = std::make_unique<PlayedSounds>(world_, ContentDir());
        chaser_ = &CreateChaser(world_, ContentDir(), Vec3(-1.3f, 0.0f, -3.5f));
        Frames(1);
        chaser_->ReStart(false);
    }
    void TearDown() override {
        sounds_.reset();
        HeroTest::TearDown();
    }

    float ChaserZ() const { return chaser_->Object().Position().z; }

    EnemyController* chaser_ = nullptr;
    std::unique_ptr<PlayedSounds> sounds_;
    std::vector<AudioClipHandle>& ChaserSounds() { return sounds_->played; }
};

}  // namespace lw::test
