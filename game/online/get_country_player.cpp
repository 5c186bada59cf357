// The first-start country code. The device language is deliberately not
// consulted: every install stores the deployment's code.
#include "game/online/get_country_player.h"

#include "game/core/deployment_settings.h"
#include "game/core/save_load_data.h"
#include "game/language/language_choice.h"

namespace lw {

void GetCountryPlayer::Start() {
    if (!SaveLoadData::Store()) return;
    const std::string stored = SaveLoadData::LoadData(nameVarCodeCountry, true);
    // Every device gets the same code whatever its language; deployments choose it.
    if (stored.empty() || stored == "Null") SaveLoadData::SaveData(nameVarCodeCountry, CurrentDeployment().countryCode, true);
}

std::string GetCountryPlayer::ToCountryCode(std::string_view language) { return lw::ToCountryCode(language); }

}  // namespace lw
