// Which addresses the browser may open, and query values that survive any text.
#include "game/platform/web_address.h"

#include <gtest/gtest.h>

namespace lw {
namespace {

TEST(WebAddress, OnlyHttpAndHttpsWithAHostOpen) {
    // The scheme may be in either case, but "//" and a host must follow it. Spaces and line breaks
    // are refused wherever they stand, and so is a leading dash, which a command could take for an
    // option.
    const struct {
        const char* address;
        bool opens;
    } cases[] = {
        {"http://127.0.0.1:8080/privacy.html", true},
        {"https://example.org/help?x=1", true},
        {"HTTPS://Example.org/", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.org/", false},
        {"http:example.org", false},
        {"https://", false},
        {"http:///etc/passwd", false},
        {"", false},
        {" https://example.org/", false},
        {"https://example.org/ --help", false},
        {"https://example.org/\nfile:///x", false},
        {"-https://example.org/", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsWebAddress(c.address), c.opens) << c.address;
}

TEST(WebAddress, PercentEncodingKeepsEveryValueWhole) {
    // A space becomes %20, and a literal plus becomes %2B so that it cannot be read back as a
    // space. Letters, digits and - _ . ~ stay as they are. Other text is encoded byte by byte:
    // each of the two Japanese characters takes three UTF-8 bytes.
    const struct {
        const char* value;
        const char* encoded;
    } cases[] = {
        {"I scored 120 points", "I%20scored%20120%20points"},
        {"a&b#c+d=e%f", "a%26b%23c%2Bd%3De%25f"},
        {"?index=0", "%3Findex%3D0"},
        {"Hi-there_1.0~", "Hi-there_1.0~"},
        {"日本", "%E6%97%A5%E6%9C%AC"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PercentEncode(c.value), c.encoded) << c.value;
}

}  // namespace
}  // namespace lw
