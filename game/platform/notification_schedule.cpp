// Stored as a JSON list of {id, due, every, title, message}.
#include "game/platform/notification_schedule.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace lw {

// Keeps pending notifications in a list with at most one entry per id, since setting one first
// removes its namesake. Taking the due ones also advances or removes them, so the same call both
// reads and changes the schedule. The list is saved as JSON text and rebuilt from it entry by
// entry.
void NotificationSchedule::Set(PendingNotification n) {
    Cancel(n.id);
    all_.push_back(std::move(n));
}

void NotificationSchedule::Cancel(int id) {
    std::erase_if(all_, [id](const PendingNotification& n) { return n.id == id; });
}

std::vector<PendingNotification> NotificationSchedule::TakeDue(std::int64_t now) {
    std::vector<PendingNotification> due;
    for (PendingNotification& n : all_) {
        if (n.due > now) continue;
        // Copied before `due` moves, so the caller sees the time it was due.
        due.push_back(n);
        // Skips missed repeats in one step: due 100, every 60, now 250 gives (150 / 60 + 1) * 60 =
        // 180, so next is 280.
        if (n.every > 0) n.due += ((now - n.due) / n.every + 1) * n.every;
    }
    // Repeating ones are already past `now`, so this removes just the one-time ones.
    std::erase_if(all_, [now](const PendingNotification& n) { return n.due <= now; });
    return due;
}

std::string NotificationSchedule::ToText() const {
    nlohmann::json list = nlohmann::json::array();
    for (const PendingNotification& n : all_)
        list.push_back({{"id", n.id}, {"due", n.due}, {"every", n.every}, {"title", n.title}, {"message", n.message}});
    return list.dump();
}

NotificationSchedule NotificationSchedule::FromText(const std::string& text) {
    NotificationSchedule schedule;
    // With exceptions off, broken text gives a discarded value, which fails the array check.
    const auto list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) return schedule;
    for (const auto& item : list) {
        if (!item.is_object()) continue;
        const auto id = item.find("id"), due = item.find("due"), every = item.find("every"), title = item.find("title"),
                   message = item.find("message");
        if (id == item.end() || !id->is_number_integer() || due == item.end() || !due->is_number_integer() ||
            every == item.end() || !every->is_number_integer() || every->get<std::int64_t>() < 0 ||
            title == item.end() || !title->is_string() || message == item.end() || !message->is_string())
            continue;
        // Going through Set means the last entry wins when an id appears twice.
        schedule.Set({id->get<int>(), due->get<std::int64_t>(), every->get<std::int64_t>(), title->get<std::string>(),
                      message->get<std::string>()});
    }
    return schedule;
}

}  // namespace lw
