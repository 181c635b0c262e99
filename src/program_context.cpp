#include "program_context.h"

#include "build_config.h"

namespace {

// The port of the farm's update protocol.
constexpr quint16 updatePort = 6789;

// Long enough for a slow line, short enough that a silent server never holds the program for good.
constexpr Platform::UpdateLimits updateLimits{15000, 30000, 60000};

// A 7za that works does some of it every moment: a slow disk still reads, a
// large file still takes processor time. A minute of nothing at all, and no
// thread waiting on a disk, is a 7za that waits for something that does not
// come (a named pipe); a network volume that reconnects is back within it.
constexpr int sevenZipStallMilliseconds = 60000;

} // namespace

Platform::AppContext programContext()
{
    Platform::AppContext context;
    context.programVersion = QStringLiteral(KORVO_PROGRAM_VERSION);
    context.baseDirectory = QStringLiteral(KORVO_BASE_DIRECTORY);
    // macOS mounts every volume, the start-up volume too (as a link to "/"), here.
    context.volumesFolder = QStringLiteral("/Volumes");
    context.webHost = QStringLiteral(KORVO_WEB_HOST);
    context.publicUpdateHost = QStringLiteral(KORVO_PUBLIC_UPDATE_HOST);
    context.localUpdateHost = QStringLiteral(KORVO_LOCAL_UPDATE_HOST);
    context.updatePort = updatePort;
    context.updateLimits = updateLimits;
    context.sevenZipStallMilliseconds = sevenZipStallMilliseconds;
    return context;
}
