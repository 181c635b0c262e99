#pragma once

// A preparation whose waits on 7za, the end of its compression runs and the
// opening of the archive folder a test can step into.

#include "archive_run.h"
#include "base/session.h"
#include "recording_opener.h"
#include "scripted_window_system.h"
#include "shell/main_window.h"

#include <QSize>
#include <functional>

namespace ArchiveTest {

// The scripted window system with a look into the waits on 7za and into the
// moment the last compression run has ended, before the archive is checked.
class ObservedWindowSystem : public ScriptedWindowSystem
{
public:
    void processPendingEvents() override
    {
        if (duringWait)
            duringWait();
        ScriptedWindowSystem::processPendingEvents();
    }

    void setProgress(int gadget, int value) override
    {
        if (afterRuns && value == MainWindow::ProgressMaximum)
            afterRuns();
        ScriptedWindowSystem::setProgress(gadget, value);
    }

    std::function<void()> duringWait;
    std::function<void()> afterRuns;
};

class ObservedOpener : public RecordingOpener
{
public:
    void open(const QString &target) override
    {
        RecordingOpener::open(target);
        if (onOpen)
            onOpen();
    }

    std::function<void()> onOpen;
};

// A session over the fixture's base directory that uses the observed window system and opener.
struct ObservedRun
{
    explicit ObservedRun(const Fixture &run)
        : session(testContext(run.base()), windows, opener)
    {
        session.application = &run.profile();
        MainWindow::open(session, 0, QSize());
    }

    void expectQuestion(Answer answer)
    {
        windows.expectMessage(QStringLiteral("Compression level"),
                              QStringLiteral("Maximum compression? (if No, maximum speed)"), Buttons::YesNo, answer);
    }

    ObservedWindowSystem windows;
    ObservedOpener opener;
    Session session;
};

} // namespace ArchiveTest
