// Shows a notification on the desktop through libnotify, when a session bus
// is there to carry it; without one the caller logs the notification instead.
#pragma once

#include <string>

namespace lw {

// Whether a D-Bus session bus is reachable ($DBUS_SESSION_BUS_ADDRESS, or
// the bus socket under $XDG_RUNTIME_DIR).
bool SessionBusAvailable();

// "" once shown, else why not.
std::string ShowDesktopNotification(const std::string& title, const std::string& message);

}  // namespace lw
