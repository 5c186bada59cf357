// What scripts see of the main page: the open page and dialog, the save-me
// offer, the intro, and a crash they can cause before the hero can.
#include <nlohmann/json.hpp>

#include "engine/driver/field_registry.h"
#include "game/core/main_page_builder.h"
#include "game/core/modules.h"
#include "game/core/run_dialogs.h"

namespace lw {
namespace {

using M = Modules;

const char* PageName(NextPage page) {
    switch (page) {
        case NextPage::highScore: return "highScore";
        case NextPage::openBox: return "openBox";
        case NextPage::achievement: return "achievement";
        case NextPage::none: break;
    }
    return "";
}

std::string OpenDialog() {
    for (const ObjectRef* dialog : {&M::mesSaveMeBox, &M::mesNotEnoughKey, &M::bonusFirstBox})
        if (const GameObject* o = dialog->Get(); o && o->ActiveInHierarchy()) return o->Name();
    return "none";
}

}  // namespace

void RegisterMainPageFields(FieldRegistry& fields, PageMainGame& page) {
    fields.Add("openPage", [&page] {
        if (const NextPage last = page.Lifecycle().LastPage(); last != NextPage::none) return nlohmann::json(PageName(last));
        const GameObject* main = M::containMainGame.Get();
        return nlohmann::json(main && main->ActiveInHierarchy() ? "main" : "none");
    });
    fields.Add("openDialog", [] { return nlohmann::json(OpenDialog()); });
    fields.Add("saveMeOpen", [&page] { return nlohmann::json(page.Lifecycle().Offer().IsOpen()); });
    fields.Add("saveMeSteps", [&page] { return nlohmann::json(page.Lifecycle().Offer().Countdown().Counted()); });
    fields.Add("saveMePrice", [&page] { return nlohmann::json(page.Lifecycle().SaveMePrice()); });
    fields.Add("introPlaying", [&page] { return nlohmann::json(page.IntroPlaying()); });
    fields.Add(
        "testCrash", [] { return nlohmann::json(false); },
        [](const std::string&) -> std::string {
            if (M::statusGame != StatusGame::play) return "a crash needs a run in play";
            M::statusGame = StatusGame::over;
            GameObject* box = M::mesSaveMeBox.Get();
            auto* dialog = box ? box->GetBehaviour<MessageSaveMe>() : nullptr;
            if (!dialog || !dialog->StartShowMessage()) return "the save-me offer did not open";
            return "";
        });
}

}  // namespace lw
