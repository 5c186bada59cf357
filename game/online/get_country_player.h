// The player's country code: stored once at first start under "CodeCountry"
// (the deployment's code, "CN" by default) and never changed afterwards.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/behaviour.h"

namespace lw {

class GetCountryPlayer : public Behaviour {
public:
    std::string nameVarCodeCountry = "CodeCountry";

    void Start() override;
    // The language-to-country table's code, "Null" for languages outside it.
    static std::string ToCountryCode(std::string_view language);
};

}  // namespace lw
