// Reading and checking the offers file, and building the day's records.
#include "server/score/offers.h"

#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "protocol/store_alphabet.h"

namespace lw::score {
namespace {

int ReadInt(const nlohmann::json& entry, const char* field, int min, int max, const std::string& where) {
    const auto it = entry.find(field);
    if (it == entry.end() || !it->is_number_integer()) throw std::runtime_error(where + ": \"" + field + "\" missing");
    const auto value = it->get<std::int64_t>();
    if (value < min || value > max) {
        throw std::runtime_error(where + ": \"" + field + "\" must be " + std::to_string(min) + ".." +
                                 std::to_string(max));
    }
    return static_cast<int>(value);
}

constexpr int kMaxInt = std::numeric_limits<std::int32_t>::max();
constexpr int kLastRewardKind = 4;

std::size_t Pick(std::int64_t day, std::size_t count) {
    const auto n = static_cast<std::int64_t>(count);
    return static_cast<std::size_t>((day % n + n) % n);
}

}  // namespace

Offers Offers::Parse(std::string_view text) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(std::string("offers: ") + e.what());
    }
    if (!doc.is_object()) throw std::runtime_error("offers: not a JSON object");
    const int kinds = ReadInt(doc, "missionKinds", 0, 1000, "offers");
    const auto letters = doc.value("challengeLetters", std::string());
    for (char c : letters) {
        // The word is one ";"-field of a record the game stores.
        if (c == ';' || !protocol::IsStoreText(std::string_view(&c, 1))) {
            throw std::runtime_error("offers: \"challengeLetters\" may hold only letters the store keeps");
        }
    }

    Offers offers;
    for (const auto& entry : doc.value("missions", nlohmann::json::array())) {
        const std::string where = "offers: mission " + std::to_string(offers.missions_.size());
        MissionOffer offer;
        offer.kind = ReadInt(entry, "kind", 0, kinds - 1, where);
        offer.count = ReadInt(entry, "count", 1, kMaxInt, where);
        offer.rewardKind = ReadInt(entry, "rewardKind", 0, kLastRewardKind, where);
        offer.reward = ReadInt(entry, "reward", 1, kMaxInt, where);
        offers.missions_.push_back(offer);
    }
    for (const auto& entry : doc.value("challenges", nlohmann::json::array())) {
        const std::string where = "offers: challenge " + std::to_string(offers.challenges_.size());
        ChallengeOffer offer;
        if (!entry.contains("word") || !entry["word"].is_string()) throw std::runtime_error(where + ": \"word\" missing");
        offer.word = entry["word"].get<std::string>();
        if (offer.word.empty()) throw std::runtime_error(where + ": empty word");
        for (char c : offer.word) {
            if (letters.find(c) == std::string::npos) {
                throw std::runtime_error(where + ": letter '" + std::string(1, c) + "' is not in \"challengeLetters\"");
            }
        }
        offer.rewardKind = ReadInt(entry, "rewardKind", 0, kLastRewardKind, where);
        offer.rewardMin = ReadInt(entry, "min", 0, kMaxInt - 1, where);
        offer.rewardMax = ReadInt(entry, "max", offer.rewardMin + 1, kMaxInt, where);
        offers.challenges_.push_back(offer);
    }
    return offers;
}

Offers Offers::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("offers: cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

std::string Offers::MissionRecord(std::int64_t day) const {
    if (missions_.empty()) return "null";
    const std::size_t index = Pick(day, missions_.size());
    const MissionOffer& m = missions_[index];
    return std::to_string(day) + ';' + std::to_string(index) + ';' + std::to_string(m.kind) + ';' +
           std::to_string(m.count) + ';' + std::to_string(m.rewardKind) + ';' + std::to_string(m.reward);
}

std::string Offers::ChallengeRecord(std::int64_t day) const {
    if (challenges_.empty()) return "null";
    const std::size_t index = Pick(day, challenges_.size());
    const ChallengeOffer& c = challenges_[index];
    return std::to_string(day) + ';' + std::to_string(index) + ';' + c.word + ';' + std::to_string(c.rewardKind) + ';' +
           std::to_string(c.rewardMin) + ',' + std::to_string(c.rewardMax);
}

std::int64_t DayNumber(std::chrono::system_clock::time_point now) {
    return std::chrono::floor<std::chrono::days>(now).time_since_epoch().count();
}

}  // namespace lw::score
