// The desktop's pending notifications, kept in the store between starts: the
// desktop game is not running when a reminder falls due, so a due one is
// shown at the next start after its time and a repeating one comes back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lw {

struct PendingNotification {
    int id = 0;
    std::int64_t due = 0;    // seconds since the epoch
    std::int64_t every = 0;  // seconds between repeats; 0 for once
    std::string title, message;
    bool operator==(const PendingNotification&) const = default;
};

class NotificationSchedule {
public:
    // Replaces any notification with the same id.
    void Set(PendingNotification n);
    void Cancel(int id);
    // The notifications due at `now`, each once: a one-time one leaves the
    // schedule, a repeating one moves to its first time after `now`.
    std::vector<PendingNotification> TakeDue(std::int64_t now);

    const std::vector<PendingNotification>& All() const { return all_; }
    // As stored; text that is not a schedule reads as an empty one.
    std::string ToText() const;
    static NotificationSchedule FromText(const std::string& text);

private:
    std::vector<PendingNotification> all_;
};

}  // namespace lw
