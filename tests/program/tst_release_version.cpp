#include "background_update_server.h"
#include "program_context.h"
#include "shell/program.h"
#include "shell/settings_file.h"
#include "standard_actions.h"
#include "test_session.h"

#include <QTest>

namespace {

constexpr int mainWindow = 0;
constexpr int lightwaveButton = 22;
constexpr int aboutButton = 9;

// The version the build was configured with; a build of another release is
// told which one it should be.
QString expectedVersion()
{
    const QString other = qEnvironmentVariable("KORVO_EXPECTED_VERSION");
    return other.isEmpty() ? QStringLiteral(KORVO_PROJECT_VERSION) : other;
}

// Keeps every window's title, also after the window has closed.
class TitleRecorder : public ScriptedWindowSystem
{
public:
    bool openWindow(const Platform::WindowLayout &layout) override
    {
        titles.insert(layout.number, layout.title);
        return ScriptedWindowSystem::openWindow(layout);
    }

    QMap<int, QString> titles;
};

} // namespace

// The program with the values main() hands it: the configured version is the
// one the update server is greeted with and the one the window and the About
// box show.
class TestReleaseVersion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void versionReachesGreetingTitleAndAbout();
};

void TestReleaseVersion::versionReachesGreetingTitleAndAbout()
{
    const QString version = expectedVersion();
    TestSession ts;

    // The server answers with the same version: up to date, so the automatic check stays silent.
    ReferenceUpdateServer::Configuration configuration;
    configuration.reply = version.toUtf8();
    configuration.updateFile = ts.scratch() + QStringLiteral("/served.zip");
    BackgroundUpdateServer server(configuration);
    QVERIFY(server.start());

    Platform::AppContext context = programContext();
    QCOMPARE(context.programVersion, version);
    context.baseDirectory = ts.base();
    context.webHost = QStringLiteral("www.example.test");
    context.publicUpdateHost = QStringLiteral("127.0.0.1");
    context.updatePort = server.port();

    TitleRecorder windows;
    Session session(context, windows, ts.opener);
    session.settings = {QStringLiteral("jdoe"), QStringLiteral("secret"), ts.scratch(), QStringLiteral("Yes"),
                        QStringLiteral("127.0.0.1")};
    QVERIFY(SettingsFile::save(session));
    session.settings = {};

    windows.queueClick(lightwaveButton);
    windows.queueClick(aboutButton);
    windows.queueClose(mainWindow);
    windows.expectMessage(QStringLiteral("About KORVObinder"),
                          QStringLiteral("                    KORVObinder ") + version +
                              QStringLiteral("\n\u00A9 2026 KORVO Render Farm. All rights reserved.\n"
                                             "               www.example.test"),
                          Platform::Buttons::Ok);

    QCOMPARE(runProgram(session, standardActions()), 0);
    KORVO_VERIFY_SCRIPT(windows);

    QVERIFY(QTest::qWaitFor([&] { return server.server().connectionsEnded() >= 1; }, 10000));
    const QList<QByteArray> conversations = server.server().conversations();
    QCOMPARE(conversations.size(), 1);
    QCOMPARE(conversations.first(), QByteArrayLiteral("KORVObinder v") + version.toUtf8() + " / Mac ");
    QCOMPARE(windows.titles.value(mainWindow),
             QStringLiteral("KORVObinder ") + version + QStringLiteral(" - \u00A9 2026 KORVO Render Farm"));
}

QTEST_GUILESS_MAIN(TestReleaseVersion)
#include "tst_release_version.moc"
