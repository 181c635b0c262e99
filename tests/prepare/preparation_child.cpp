// One preparation of a project with the maximum compression, run in a process
// of its own so that a test can kill it as a force quit does, or run it as
// another user; with "waits", the preparation expects to find another one
// running and to say so, with "unlocked" a base directory it cannot open:
//   preparation_child <base directory> <project directory> <scene name> [waits|unlocked]

#include "prepare/pack/archive_builder.h"
#include "recording_opener.h"
#include "scripted_window_system.h"
#include "shell/main_window.h"
#include "test_session.h"

#include <QGuiApplication>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const QString expectation = arguments.value(4);
    if (arguments.size() != 4 && !(arguments.size() == 5 && (expectation == u"waits" || expectation == u"unlocked")))
        return 2;
    ScriptedWindowSystem windows;
    RecordingOpener opener;
    Session session(testContext(arguments.at(1)), windows, opener);
    session.application = profileByName(QStringLiteral("Lightwave"));
    if (!MainWindow::open(session, 0, QSize()))
        return 2;
    if (expectation == u"waits")
        windows.expectMessage(QStringLiteral("KORVObinder error"),
                              QStringLiteral("Another KORVObinder is preparing a project. Please wait until it has "
                                             "finished."),
                              Platform::Buttons::Ok);
    else if (expectation == u"unlocked")
        windows.expectMessage(QStringLiteral("KORVObinder error"),
                              QStringLiteral("KORVObinder cannot open its own directory to make sure that no other "
                                             "KORVObinder prepares a project at the same time. Please check the "
                                             "permissions of the KORVObinder directory."),
                              Platform::Buttons::Ok);
    else
        windows.expectMessage(QStringLiteral("Compression level"),
                              QStringLiteral("Maximum compression? (if No, maximum speed)"), Platform::Buttons::YesNo,
                              Platform::Answer::Yes);
    ArchiveBuilder::buildArchive(session, arguments.at(2), arguments.at(3), *session.application);
    return windows.problems().isEmpty() ? 0 : 1;
}
