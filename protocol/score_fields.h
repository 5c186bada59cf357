// The score service's names and limits, and the rule for every field: the
// service validates with the Is* and Clean* functions, the game cleans with
// the Postable* ones, which only ever yield what the validators accept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lw::protocol {

inline constexpr std::string_view kPostScript = "PostScoreKQ.php";
inline constexpr std::string_view kWorldScript = "GetScoreKQ.php";
inline constexpr std::string_view kCountryScript = "GetScoreCountryKQ.php";
inline constexpr std::string_view kMultiplayerScript = "GetDataMultiplayerKQ.php";
inline constexpr std::string_view kMissionsScript = "GetMissions.php";
inline constexpr std::string_view kChallengeScript = "GetChallenge.php";

inline constexpr std::string_view kScoreTable = "useTravona";
inline constexpr std::string_view kMissionsTable = "MissionsVexa";
inline constexpr std::string_view kChallengeTable = "ChallengeVexa";

// Form field names, in the order a post sends them; the secret and the post
// key follow the nine fields of the original protocol.
namespace field {
inline constexpr std::string_view table = "table";
inline constexpr std::string_view idUser = "idUser";
inline constexpr std::string_view name = "name";
inline constexpr std::string_view avatar = "avatar";
inline constexpr std::string_view score = "score";
inline constexpr std::string_view country = "country";
inline constexpr std::string_view win = "win";
inline constexpr std::string_view lose = "lose";
inline constexpr std::string_view fail = "fail";
inline constexpr std::string_view secret = "secret";
inline constexpr std::string_view postKey = "postKey";
inline constexpr std::string_view limit = "limit";
}  // namespace field

inline constexpr std::string_view kNoValue = "Null";  // a posted or listed value that is absent
inline constexpr std::string_view kNoList = "null";   // a list answer without rows
inline constexpr std::string_view kAcknowledgement = "Done";

inline constexpr int kListLimit = 30;
inline constexpr std::size_t kMaxNameLength = 32;  // code points
inline constexpr std::uint32_t kMaxScore = 100'000'000;
inline constexpr std::uint32_t kMaxIncrement = 100;  // per post, for each of win, lose and fail
inline constexpr std::size_t kMaxIdLength = 64;
inline constexpr std::size_t kMaxAvatarLength = 512;
inline constexpr std::size_t kMinSecretLength = 16;  // long enough not to be guessed
inline constexpr std::size_t kMaxSecretLength = 128;
inline constexpr std::size_t kMinPostKeyLength = 16;
inline constexpr std::size_t kMaxPostKeyLength = 64;

// C0, DEL, C1 and the Unicode line and paragraph separators: text that would
// break a list line or a one-line display.
bool IsControl(char32_t cp);

// Plain decimal digits, at most 2^31 - 1 (the game's counters are signed).
std::optional<std::uint32_t> ParseCount(std::string_view text);
// 1 to 64 visible ASCII characters and not "Null" (the game's "no device id").
bool IsValidIdUser(std::string_view id);
// Drops ";" and control characters, which would break the list format for
// every client, and cuts to kMaxNameLength code points; a name left empty is
// "Null". Nothing for text that is not UTF-8.
std::optional<std::string> CleanName(std::string_view name);
// "Null" or two capital letters.
bool IsValidCountry(std::string_view country);
// "Null" or an http(s) address of at most 512 characters, made of URL
// characters (no space, quote, ";" or backslash), with a host and no user
// part: "@" may appear in the path, query or fragment, never before the host.
bool IsValidAvatar(std::string_view avatar);
// 16 to 128 visible ASCII characters.
bool IsValidSecret(std::string_view secret);
// 16 to 64 letters, digits, "-" or "_": a post's random idempotency key.
bool IsValidPostKey(std::string_view key);

// The client's side: each gives a value its validator accepts.
// Malformed UTF-8 dropped, then CleanName.
std::string PostableName(std::string_view name);
std::string PostableAvatar(std::string_view avatar);  // else "Null"
std::string PostableCountry(std::string_view country);  // else "Null"
std::uint32_t PostableScore(std::int64_t score);       // clamped to 0..kMaxScore
std::uint32_t PostableIncrement(std::int64_t count);   // clamped to 0..kMaxIncrement

}  // namespace lw::protocol
