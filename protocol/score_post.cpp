// Post and list-query forms, built and read with the shared field rules.
#include "protocol/score_post.h"

#include <algorithm>

namespace lw::protocol {
namespace {

// Turns post values and list queries into form fields, and turns received forms back into checked
// values. CleanPost belongs before PostForm, which writes what it is given without checking. The
// readers look fields up as pointers into the form, where null means the field is absent, and they
// give up on the whole form at the first broken rule.
const std::string* Field(const Form& form, std::string_view name) {
    const auto it = form.find(name);
    return it == form.end() ? nullptr : &it->second;
}

std::pair<std::string, std::string> Pair(std::string_view name, std::string value) {
    return {std::string(name), std::move(value)};
}

// Gives nothing both for text that is no count and for a count above max; a value equal to max
// passes.
std::optional<std::int64_t> Bounded(const std::string& text, std::uint32_t max) {
    const auto value = ParseCount(text);
    if (!value || *value > max) return std::nullopt;
    return *value;
}

}  // namespace

PostValues CleanPost(const PostValues& values) {
    PostValues clean;
    clean.idUser = values.idUser;
    clean.name = PostableName(values.name);
    clean.avatar = PostableAvatar(values.avatar);
    clean.country = PostableCountry(values.country);
    clean.score = PostableScore(values.score);
    clean.win = PostableIncrement(values.win);
    clean.lose = PostableIncrement(values.lose);
    clean.fail = PostableIncrement(values.fail);
    // A rejected secret or key stays empty in the result, which PostForm takes as "send no such
    // field".
    if (IsValidSecret(values.secret)) clean.secret = values.secret;
    if (IsValidPostKey(values.postKey)) clean.postKey = values.postKey;
    return clean;
}

FormFields PostForm(const PostValues& values) {
    FormFields fields = {Pair(field::table, std::string(kScoreTable)),
                         Pair(field::idUser, values.idUser),
                         Pair(field::name, values.name),
                         Pair(field::avatar, values.avatar),
                         Pair(field::score, std::to_string(values.score)),
                         Pair(field::country, values.country),
                         Pair(field::win, std::to_string(values.win)),
                         Pair(field::lose, std::to_string(values.lose)),
                         Pair(field::fail, std::to_string(values.fail))};
    // The optional fields are left out rather than sent blank, because ReadPost accepts an absent
    // one but checks one that is present.
    if (!values.secret.empty()) fields.push_back(Pair(field::secret, values.secret));
    if (!values.postKey.empty()) fields.push_back(Pair(field::postKey, values.postKey));
    return fields;
}

std::optional<PostValues> ReadPost(const Form& form, const PostLimits& limits) {
    const std::string* table = Field(form, field::table);
    const std::string* id = Field(form, field::idUser);
    const std::string* name = Field(form, field::name);
    const std::string* avatar = Field(form, field::avatar);
    const std::string* score = Field(form, field::score);
    const std::string* country = Field(form, field::country);
    const std::string* win = Field(form, field::win);
    const std::string* lose = Field(form, field::lose);
    const std::string* fail = Field(form, field::fail);
    // This check must come before the pointers are used below; after it all nine can be
    // dereferenced.
    if (!table || !id || !name || !avatar || !score || !country || !win || !lose || !fail) return std::nullopt;
    // A bad id, avatar or country refuses the post outright, whereas the name is put through
    // CleanName and the cleaned form is kept.
    if (*table != kScoreTable || !IsValidIdUser(*id) || !IsValidAvatar(*avatar) || !IsValidCountry(*country)) {
        return std::nullopt;
    }
    auto cleanName = CleanName(*name);
    // The upper bounds come from the caller's limits, so a service can run with others than the
    // defaults. The three counters share one bound, and a number over its bound is refused, not
    // cut down to it.
    const auto scoreValue = Bounded(*score, limits.maxScore);
    const auto winValue = Bounded(*win, limits.maxIncrement);
    const auto loseValue = Bounded(*lose, limits.maxIncrement);
    const auto failValue = Bounded(*fail, limits.maxIncrement);
    if (!cleanName || !scoreValue || !winValue || !loseValue || !failValue) return std::nullopt;
    PostValues post;
    // Without the field post.secret stays empty and reading goes on; with a malformed one the
    // whole post is refused. The key below follows the same rule.
    if (const std::string* secret = Field(form, field::secret)) {
        if (!IsValidSecret(*secret)) return std::nullopt;
        post.secret = *secret;
    }
    if (const std::string* key = Field(form, field::postKey)) {
        if (!IsValidPostKey(*key)) return std::nullopt;
        post.postKey = *key;
    }
    post.idUser = *id;
    post.name = std::move(*cleanName);
    post.avatar = *avatar;
    post.country = *country;
    post.score = *scoreValue;
    post.win = *winValue;
    post.lose = *loseValue;
    post.fail = *failValue;
    return post;
}

FormFields WorldListForm() {
    return {Pair(field::table, std::string(kScoreTable)), Pair(field::limit, std::to_string(kListLimit))};
}

FormFields CountryListForm(std::string_view country) {
    // Starts from the world list form, so the country follows the table and the limit.
    FormFields fields = WorldListForm();
    fields.push_back(Pair(field::country, PostableCountry(country)));
    return fields;
}

FormFields MultiplayerListForm() { return WorldListForm(); }

std::optional<ListQuery> ReadListQuery(const Form& form, bool countryList) {
    const std::string* table = Field(form, field::table);
    const std::string* limit = Field(form, field::limit);
    if (!table || *table != kScoreTable || !limit) return std::nullopt;
    const auto limitValue = ParseCount(*limit);
    if (!limitValue) return std::nullopt;
    ListQuery query;
    // A limit out of range is corrected, not refused: 0 becomes 1 and anything above kListLimit
    // becomes kListLimit. Only text that is no count fails, above. The cast to int comes after the
    // clamp, when the value is known to be small.
    query.limit = static_cast<int>(std::clamp<std::uint32_t>(*limitValue, 1, kListLimit));
    // For other lists a country field in the form is ignored and query.country stays empty.
    if (countryList) {
        const std::string* country = Field(form, field::country);
        if (!country || !IsValidCountry(*country)) return std::nullopt;
        query.country = *country;
    }
    return query;
}

}  // namespace lw::protocol
