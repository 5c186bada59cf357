// Form decoding and the secret digest: the cases a hostile or broken client
// could send.
#include <gtest/gtest.h>

#include "server/score/form.h"
#include "server/score/sha256.h"

namespace lw::score {
namespace {

// Checks decoding of a form body into named values and the SHA-256 digest in hex, both on fixed
// inputs. One well-formed body mixes escapes, an empty value and a bare name, and ASSERT_TRUE
// stops the test before a missing form is dereferenced. Malformed bodies must give no form at all.
TEST(ParseForm, DecodesEscapesAndRefusesAmbiguity) {
    // Splitting comes before decoding: %26k=%3D gives the name &k with the value =, not an extra
    // field.
    const auto form = ParseForm("a=1&name=Al%3Bice+B&empty=&flag&%26k=%3D");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->at("a"), "1");
    EXPECT_EQ(form->at("name"), "Al;ice B");
    EXPECT_EQ(form->at("empty"), "");
    EXPECT_EQ(form->at("flag"), "");
    EXPECT_EQ(form->at("&k"), "=");
    for (const char* bad : {"a=1&a=2", "a=%4", "a=%zz", "a=%"}) EXPECT_FALSE(ParseForm(bad)) << bad;
}

TEST(Sha256, MatchesTheStandardVectors) {
    const struct {
        std::string in;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
    };
    // The lengths sit around the 64-byte block: 55 bytes plus the 0x80 mark and the 8-byte length
    // fill one block exactly, while 56 spill into a second.
    for (const auto& c : cases) EXPECT_EQ(Sha256Hex(c.in), c.digest) << "input of " << c.in.size() << " bytes";
}

}  // namespace
}  // namespace lw::score
