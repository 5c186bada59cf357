// The reminder's texts are the localised notifiTitle and notifiContent.
#include "game/core/call_notifications.h"

#include "game/core/main_page_texts.h"
#include "game/platform/platform_services.h"

namespace lw {

void CallNotifications::Start() {
    constexpr int kDay = 24 * 60 * 60;
    const std::string title = Localised("notifiTitle"), message = Localised("notifiContent");
    if (loopRemind)
        platform_.SetRepeatingNotification(kReminderId, minDate * kDay, kDay, title, message);
    else
        platform_.SetNotification(kReminderId, minDate * kDay, title, message);
}

}  // namespace lw
