#include "base/session.h"
#include "check_command.h"
#include "platform/desktop_opener.h"
#include "platform/files.h"
#include "platform/qt_window_system.h"
#include "program_context.h"
#include "standard_actions.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <unistd.h>

namespace {

// Without a display Qt aborts with a terse message; tell the user how to get one.
bool displayAvailable()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

// The check without a window needs no display, so no GUI application is made for it.
int runCheckCommand(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    Platform::AppContext context = programContext();
    context.locale = QLocale::system();
    // Unbuffered, so that a write the system refuses (a full disk, a closed
    // pipe) shows in the stream's status rather than in a buffer never flushed.
    QFile output;
    QTextStream err(stderr);
    if (!output.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return CheckCommand::notWritten(err);
    QTextStream out(&output);
    // Taken as the system gives them: a folder named in Latin-1 is reached, not lost.
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments.append(Platform::Files::fromSystemPath(QByteArray(argv[index])));
    return CheckCommand::run(arguments, context, out, err);
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    if (CheckCommand::wanted(arguments))
        return runCheckCommand(argc, argv);

    if (!displayAvailable()) {
        std::fputs("KORVObinder needs a graphical display, and none was found (DISPLAY is not set).\n"
                   "Start it from a desktop session, or without one under a virtual display:\n"
                   "    xvfb-run -a KORVObinder\n",
                   stderr);
        return 1;
    }

    QApplication application(argc, argv);

    Platform::AppContext context = programContext();
    context.locale = QLocale::system();

    Platform::QtWindowSystem windows;
    Platform::SystemDesktopOpener opener;
    Session session(context, windows, opener);
    return runProgram(session, standardActions());
}
