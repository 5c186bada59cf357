// The run lifecycle's view of the interface: texts, images and dialog
// animations as widgets, and the main page's part of a run. The hero, chaser
// and track calls stay empty here; the game's scene overrides them.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "game/core/run_lifecycle.h"

namespace lw {

class PageMainGame;

class PageRunScene : public RunScene {
public:
    void AttachPage(PageMainGame& page) { page_ = &page; }

    void SetText(GameObject& text, const std::string& value) override;
    void SetImageEnabled(GameObject& image, bool enabled) override;
    void FireTrigger(GameObject& animated, const std::string& trigger) override;
    void PlaySound(const AudioClipHandle& clip) override;
    void SetupCharacterStart() override;
    bool IsHeadStartButton(const GameObject& button) override;
    void ShowNeedKeys(int needed, int owned) override;
    void CallStartPage(NextPage page, GameObject* pageCamera) override;

    // The page the last game over opened, for the driver.
    NextPage LastPage() const { return lastPage_; }
    void ClearLastPage() { lastPage_ = NextPage::none; }

private:
    PageMainGame* page_ = nullptr;
    NextPage lastPage_ = NextPage::none;
    std::map<std::uint64_t, float> imageAlpha_;  // own colour alpha of disabled images
};

}  // namespace lw
