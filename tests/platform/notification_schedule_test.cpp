// Pending notifications across starts: which fall due, how a repeating one
// comes back, and what survives the store.
#include "game/platform/notification_schedule.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/prefs/preferences.h"
#include "game/platform/desktop_platform.h"
#include "tests/prefs/temp_folder.h"

namespace lw {
namespace {

TEST(NotificationSchedule, DueOnesAreTakenOnceAndRepeatsMoveToTheirNextTime) {
    NotificationSchedule s;
    // The fields are id, due time, repeat interval, title and message. An interval of 0 means it
    // fires once.
    s.Set({1, 100, 0, "once", "a"});
    s.Set({2, 100, 60, "repeat", "b"});
    s.Set({3, 500, 0, "later", "c"});
    s.Set({1, 90, 0, "once again", "a2"});  // the same id replaces
    EXPECT_TRUE(s.TakeDue(89).empty());
    const auto due = s.TakeDue(250);
    ASSERT_EQ(due.size(), 2u);
    // This one was due at 100 and the other at 90, so the result is not sorted by due time.
    EXPECT_EQ(due[0].title, "repeat");
    EXPECT_EQ(due[1].title, "once again");
    ASSERT_EQ(s.All().size(), 2u);
    // From 100 in steps of 60 the times are 160, 220 and 280. The first one after 250 is 280, and
    // the missed ones are not delivered afterwards.
    EXPECT_EQ(s.All()[0], (PendingNotification{2, 280, 60, "repeat", "b"})) << "the first repeat after now";
    EXPECT_TRUE(s.TakeDue(279).empty()) << "taken once per due time";
    s.Cancel(2);
    EXPECT_EQ(s.TakeDue(10000).size(), 1u);
    EXPECT_TRUE(s.All().empty());
}

TEST(NotificationSchedule, StoredTextRoundTripsAndBadTextReadsAsEmpty) {
    NotificationSchedule s;
    s.Set({7, 1767225600, 86400, "Laneway \"run\"", "Hurry back! 走る"});
    // Covers quotes, which need escaping, and text outside ASCII.
    EXPECT_EQ(NotificationSchedule::FromText(s.ToText()).All(), s.All());
    // The cases are empty text, cut-off text, an object instead of a list, entries of the wrong
    // type, missing fields and a negative interval. Each must give an empty schedule without
    // throwing.
    for (const char* bad : {"", "{", "{}", "[1,2]", R"([{"id":1}])", R"([{"id":1,"due":5,"every":-3,"title":"t","message":"m"}])"})
        EXPECT_TRUE(NotificationSchedule::FromText(bad).All().empty()) << bad;
}

TEST(DesktopNotifications, ARepeatingOneIsKeptInTheStoreAndShownAtTheNextStartAfterItsTime) {
    // Without a session bus the notification goes to the log, where the test can read it.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("XDG_RUNTIME_DIR");
    test::TempFolder folder;
    std::int64_t now = 1000;
    {
        Preferences store(folder.Path());
        DesktopPlatform p;
        // The clock must be in place before UseStore, which already shows whatever is due.
        p.clock = [&] { return now; };
        p.UseStore(&store);
        p.SetRepeatingNotification(1, 3600, 86400, "Laneway", "You can be the best!");
        p.SetNotification(2, 0, "Now", "at once");
        EXPECT_EQ(p.Log().back(), "notification 2 (no session bus): Now - at once");
        // The second Preferences reads the same folder, so the writes have to be finished first.
        store.WaitForWrites();
    }
    now = 1000 + 3600 + 5;
    Preferences store(folder.Path());
    DesktopPlatform p;
    p.clock = [&] { return now; };
    p.UseStore(&store);
    EXPECT_EQ(p.Log().back(), "notification 1 (no session bus): Laneway - You can be the best!");
    const auto kept = NotificationSchedule::FromText(store.GetString("DesktopNotifications"));
    ASSERT_EQ(kept.All().size(), 1u);
    // The next time counts from the due time 4600, not from the late start at 4605, so it does not
    // drift.
    EXPECT_EQ(kept.All()[0].due, 1000 + 3600 + 86400);
    p.CancelNotification(1);
    EXPECT_TRUE(NotificationSchedule::FromText(store.GetString("DesktopNotifications")).All().empty());
}

}  // namespace
}  // namespace lw
