#pragma once

#include <QLocale>
#include <QString>

namespace Platform {

// Bounds on the update client's waits, so that a silent server never hangs the program.
struct UpdateLimits
{
    int connectMilliseconds = 0;
    int replyMilliseconds = 0;
    int transferStallMilliseconds = 0;
};

// The program-wide values that every component receives from one place, so
// that tests can run the whole program against a temporary base directory.
// The layer holds none of them: main() hands in the program's own.
struct AppContext
{
    QString programVersion;
    QString baseDirectory;
    // Where other volumes are mounted: LightWave's "volume:path" names a file there.
    QString volumesFolder;
    QString webHost;
    QString publicUpdateHost;
    QString localUpdateHost;
    quint16 updatePort = 0;
    UpdateLimits updateLimits;
    // How long a 7za that packs may do no work at all (no output, no processor
    // time, no byte read or written) before it is stopped as stuck; -1: never.
    int sevenZipStallMilliseconds = -1;
    QLocale locale = QLocale::c();
};

} // namespace Platform
