// How progress values are written as stored text and read back: whole
// numbers, thousandths, ';'-separated lists and the tamper copy's alphabet.
// Stored text is outside input: every reader refuses what it cannot read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

std::string EncodeInt(int value);
// Optional "-" then digits within 32 bits; anything else is absent.
std::optional<int> DecodeInt(std::string_view text);
std::string EncodeThousandths(float value);
std::optional<float> DecodeThousandths(std::string_view text);
std::string JoinList(const std::vector<std::string>& items);
std::vector<std::string> SplitList(std::string_view text);
// The first three items of a list as ints; absent unless all three read.
std::optional<std::vector<int>> ReadThreeInts(std::string_view text);
// Keeps only the characters the tamper copy can carry.
std::string KeepTamperAlphabet(std::string_view text);

}  // namespace lw
