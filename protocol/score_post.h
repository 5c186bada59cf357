// The score post and the list queries as forms: the game builds them from
// cleaned values, the service reads them back with the same field rules.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "protocol/score_fields.h"

namespace lw::protocol {

using FormFields = std::vector<std::pair<std::string, std::string>>;  // as sent, in order
using Form = std::map<std::string, std::string, std::less<>>;         // as received

struct PostValues {
    std::string idUser;
    std::string name;
    std::string avatar;
    std::string country;
    std::int64_t score = 0;
    std::int64_t win = 0;
    std::int64_t lose = 0;
    std::int64_t fail = 0;
    std::string secret;  // empty: no "secret" field
    // Empty: no "postKey" field. A post sent again with the same key is
    // acknowledged without being applied again.
    std::string postKey;
    bool operator==(const PostValues&) const = default;
};

struct PostLimits {
    std::uint32_t maxScore = kMaxScore;
    std::uint32_t maxIncrement = kMaxIncrement;
};

// The values as the game may post them: each field made acceptable, a
// secret or key the service would refuse left out. The id is kept as given: a post
// without a valid id (IsValidIdUser) is not to be sent at all.
PostValues CleanPost(const PostValues& values);
// The post's form: the nine fields in order, then the secret and the key
// when there are.
FormFields PostForm(const PostValues& values);
// The service's reading of a post; nothing when a field is missing or breaks
// its rule. The name comes back cleaned.
std::optional<PostValues> ReadPost(const Form& form, const PostLimits& limits);

FormFields WorldListForm();
FormFields CountryListForm(std::string_view country);  // a bad code is sent as "Null"
FormFields MultiplayerListForm();

struct ListQuery {
    int limit = kListLimit;  // clamped to 1..kListLimit
    std::string country;     // country lists only
};

std::optional<ListQuery> ReadListQuery(const Form& form, bool countryList);

}  // namespace lw::protocol
