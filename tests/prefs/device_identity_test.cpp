// Device identity: created once at random, stable afterwards, replaced (with
// the old file kept) when damaged, and never stored when given by hand.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include <gtest/gtest.h>

#include "engine/prefs/preferences.h"
#include "tests/prefs/temp_folder.h"

namespace lw {
namespace {

// Calls LoadOrCreateDeviceIdentity on a fresh temporary folder and judges it by the returned id
// and secret and by the files left on disk. Repeated calls on one folder must return the same
// pair, while a second folder must yield another. The damage tests plant something bad at File()
// before the load, then expect a new identity, with the old entry moved to device-id.bad. A
// further load shows that the replacement was really stored.
bool IsAlphanumeric(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

class DeviceIdentityTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return folder_.Path() / "device-id"; }
    test::TempFolder folder_;
};

TEST_F(DeviceIdentityTest, CreatedOnceThenStable) {
    const DeviceIdentity first = LoadOrCreateDeviceIdentity(folder_.Path(), "");
    EXPECT_EQ(first.id.size(), 32u);
    EXPECT_GE(first.secret.size(), 32u);
    EXPECT_TRUE(IsAlphanumeric(first.id)) << first.id;
    EXPECT_TRUE(IsAlphanumeric(first.secret));
    // Compares equal lengths: the secret may be longer than the id, so its first 32 characters are
    // cut out to rule out one that starts by repeating the id.
    EXPECT_NE(first.id, first.secret.substr(0, 32));
    ASSERT_TRUE(std::filesystem::exists(File()));

    const DeviceIdentity again = LoadOrCreateDeviceIdentity(folder_.Path(), "");
    EXPECT_EQ(again.id, first.id);
    EXPECT_EQ(again.secret, first.secret);
}

TEST_F(DeviceIdentityTest, SeparateInstallsGetDifferentIds) {
    test::TempFolder other;
    const DeviceIdentity a = LoadOrCreateDeviceIdentity(folder_.Path(), "");
    const DeviceIdentity b = LoadOrCreateDeviceIdentity(other.Path(), "");
    EXPECT_NE(a.id, b.id);
    EXPECT_NE(a.secret, b.secret);
}

TEST_F(DeviceIdentityTest, GivenIdHasNoSecretAndWritesNothing) {
    const DeviceIdentity identity = LoadOrCreateDeviceIdentity(folder_.Path(), "player-two");
    EXPECT_EQ(identity.id, "player-two");
    EXPECT_TRUE(identity.secret.empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder_.Path()));
}

TEST_F(DeviceIdentityTest, DamagedFileIsReplacedAndKeptAside) {
    const std::string secret48(48, 's');
    // After the two texts that are not JSON, each entry has one fault: a 5-character id, an
    // 8-character secret, a '!' as the 32nd character of the id, no secret, a numeric id. The
    // 48-character secret keeps the blame on the id.
    const std::vector<std::string> damaged = {
        "",
        "garbage",
        "{\"id\":\"short\",\"secret\":\"" + secret48 + "\"}",
        "{\"id\":\"" + std::string(32, 'a') + "\",\"secret\":\"tooShort\"}",
        "{\"id\":\"" + std::string(31, 'a') + "!\",\"secret\":\"" + secret48 + "\"}",
        "{\"id\":\"" + std::string(32, 'a') + "\"}",
        "{\"id\":7,\"secret\":\"" + secret48 + "\"}",
    };
    for (const std::string& content : damaged) {
        test::WriteFile(File(), content);
        const DeviceIdentity identity = LoadOrCreateDeviceIdentity(folder_.Path(), "");
        EXPECT_EQ(identity.id.size(), 32u) << content;
        EXPECT_TRUE(IsAlphanumeric(identity.id)) << content;
        // The copy from the previous round is still there, so each new damaged file must replace
        // it.
        EXPECT_EQ(test::ReadFile(folder_.Path() / "device-id.bad"), content);
        EXPECT_EQ(LoadOrCreateDeviceIdentity(folder_.Path(), "").id, identity.id) << content;
    }
}

TEST_F(DeviceIdentityTest, AnythingButARegularFileIsReplacedUnread) {
    // /dev/zero has no end, so a load that followed the link and read to the end of the file would
    // not return.
    std::filesystem::create_symlink("/dev/zero", File());
    const DeviceIdentity fromLink = LoadOrCreateDeviceIdentity(folder_.Path(), "");
    EXPECT_TRUE(std::filesystem::is_symlink(folder_.Path() / "device-id.bad"));
    // Frees both names: mkfifo fails if File() exists, and the old link must not stand in for the
    // second .bad entry.
    std::filesystem::remove(folder_.Path() / "device-id.bad");
    std::filesystem::remove(File());

    // Opening a FIFO for plain reading blocks until a writer appears, so the type has to be
    // checked before the open.
    ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
    const DeviceIdentity fromFifo = LoadOrCreateDeviceIdentity(folder_.Path(), "");
    EXPECT_NE(fromFifo.id, fromLink.id);
    EXPECT_TRUE(std::filesystem::is_fifo(folder_.Path() / "device-id.bad"));
    EXPECT_EQ(LoadOrCreateDeviceIdentity(folder_.Path(), "").id, fromFifo.id);
}

}  // namespace
}  // namespace lw
