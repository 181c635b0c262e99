#include "status_window.h"

#include "platform/window_system.h"

namespace UpdateClient {

void openStatusWindow(Platform::WindowSystem &windows, int number, QStringView title)
{
    Platform::WindowLayout layout;
    layout.number = number;
    layout.title = title.toString();
    layout.contentSize = QSize(340, 50);
    layout.closeButton = false;
    layout.placement = Platform::Placement::CentredOnScreen;
    // The window only tells the user what is going on; the check and the download
    // work the same without it, so a window that cannot open stops nothing.
    (void)windows.openWindow(layout);
    windows.processPendingEvents();
}

} // namespace UpdateClient
