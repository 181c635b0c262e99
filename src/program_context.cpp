#include "program_context.h"

#include "build_config.h"

namespace {

// The port of the farm's update protocol.
constexpr quint16 updatePort = 6789;

// Long enough for a slow line, short enough that a silent server never holds the program for good.
constexpr Platform::UpdateLimits updateLimits{15000, 30000, 60000};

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
    return context;
}
