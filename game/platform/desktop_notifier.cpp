// libnotify is set up on first use and left for the process's end.
#include "game/platform/desktop_notifier.h"

#include <cstdlib>
#include <filesystem>

#include <libnotify/notify.h>

namespace lw {

// Shows one notification through libnotify and reports failure as text. The session bus is looked
// for first, by environment variable and then by socket file, and libnotify is touched only if one
// is found.
bool SessionBusAvailable() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

std::string ShowDesktopNotification(const std::string& title, const std::string& message) {
    if (!SessionBusAvailable()) return "no session bus";
    if (!notify_is_initted() && !notify_init("Laneway")) return "libnotify did not start";
    NotifyNotification* n = notify_notification_new(title.c_str(), message.c_str(), nullptr);
    GError* error = nullptr;
    const bool shown = notify_notification_show(n, &error);
    // The message is copied into `problem` here, because freeing the error below also frees its
    // text.
    std::string problem = shown ? "" : error ? error->message : "not shown";
    if (error) g_error_free(error);
    g_object_unref(G_OBJECT(n));
    return problem;
}

}  // namespace lw
