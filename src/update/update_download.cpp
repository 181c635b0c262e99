#include "update_download.h"

#include "base/base_directory.h"
#include "base/main_window_gadgets.h"
#include "base/session.h"
#include "platform/desktop_opener.h"
#include "platform/tcp_client.h"
#include "platform/window_system.h"
#include "receive_file.h"
#include "status_window.h"
#include "update_messages.h"

namespace UpdateClient {

Continuation downloadUpdate(Session &session, Platform::TcpClient &connection)
{
    Platform::WindowSystem &windows = session.windows;
    const QString base = session.context.baseDirectory;

    openStatusWindow(windows, Window::UpdateDownloading, UpdateMessages::downloadingWindowTitle);
    const bool received = receiveFile(connection, base + BaseDirectory::updateArchive,
                                      session.context.updateLimits.transferStallMilliseconds);
    windows.closeWindow(Window::UpdateDownloading);

    if (!received) {
        Boxes::show(windows, UpdateMessages::transferError);
        return Continuation::Continue;
    }
    const QString downloaded = UpdateMessages::downloadedBefore + base + UpdateMessages::downloadedAfter;
    Boxes::show(windows, {UpdateMessages::updateTitle, downloaded});
    session.opener.open(base);
    connection.close();
    return Continuation::EndProgram;
}

} // namespace UpdateClient
