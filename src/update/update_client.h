#pragma once

#include "base/continuation.h"

#include <QString>

struct Session;

namespace UpdateClient {

// Asks the update server whether a newer version exists and, when the user
// agrees, downloads it. EndProgram after a completed download.
Continuation checkForUpdates(Session &session, const QString &version, bool showUpToDate);

} // namespace UpdateClient
