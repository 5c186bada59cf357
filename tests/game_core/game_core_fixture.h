// A clean game state per test (and per table row that calls SetUp again): a world, a store in a fresh folder, Modules at
// their initial values and a local clock the test can move.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "tests/prefs/temp_folder.h"

namespace lw::test {

class GameCoreTest : public ::testing::Test {
protected:
    static constexpr const char* kDevice = "a1B2c3D4e5";

    void SetUp() override {
        ResetModules();
        folder_ = std::make_unique<TempFolder>();
        store_ = std::make_unique<Preferences>(folder_->Path());
        SaveLoadData::UseStore(store_.get());
        // A store this build has run with before; a missing version would
        // clear the track's resume point at the first relaunch.
        store_->SetInt("SaveVersionCode", Modules::versionCode);
        SaveLoadData::khoaBiMat = SaveLoadData::KeyFromDeviceId(kDevice);
        Modules::languages = StoreLanguages{};
    }

    void TearDown() override {
        SaveLoadData::UseStore(nullptr);
        store_.reset();
        folder_.reset();
        ResetModules();
    }

    // Quits and starts the game again: a fresh store object on the same file
    // and Modules back to their initial values, then the loader.
    void Relaunch(const std::string& device = kDevice) {
        store_->WaitForWrites();
        SaveLoadData::UseStore(nullptr);
        store_ = std::make_unique<Preferences>(folder_->Path());
        SaveLoadData::UseStore(store_.get());
        ResetModules();
        Modules::LoadDataSave(device, now_);
    }

    Preferences& Store() { return *store_; }

    World world_;
    std::unique_ptr<TempFolder> folder_;  // fresh per SetUp, so table rows start clean
    std::unique_ptr<Preferences> store_;
    LocalDateTime now_{2026, 3, 14, 9, 30, 0};
};

}  // namespace lw::test
