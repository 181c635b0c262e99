// The settings file under a hostile world: saves killed at any moment, and a
// base directory that the user may not write although the file is theirs.
//
// The test binary is also its own child process: with "--save-forever" it
// saves two alternating settings records until it is killed, with "--quit" it
// starts and quits the program once over an existing settings file.

#include "another_user.h"
#include "shell_flow.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int killRounds = 200;
constexpr uid_t nobody = 65534;

const QString iniName = QStringLiteral("KORVObinder.ini");
const QString temporaryName = QStringLiteral("KORVObinder.ini.tmp");

StoredSettings firstRecord(const QString &base)
{
    return {QStringLiteral("alice"), QStringLiteral("s3cret"), base, QStringLiteral("Yes"),
            QStringLiteral("updates.example.test")};
}

StoredSettings secondRecord(const QString &base)
{
    return {QStringLiteral("bob"), QStringLiteral("an0ther password"), base + QStringLiteral("/projects/Zoë"),
            QStringLiteral("No"), QStringLiteral("127.0.0.1")};
}

void apply(Settings &settings, const StoredSettings &values)
{
    settings = {values.login, values.password, values.lastDirectory, values.checkForUpdates, values.updateServer};
}

QStringList names(const QString &directory)
{
    QStringList result =
        QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    result.sort();
    return result;
}

// Child: saves the two records in turn, one byte on standard output after each.
int saveForever(const QString &base)
{
    ScriptedWindowSystem windows;
    RecordingOpener opener;
    Session session(testContext(base), windows, opener);
    const StoredSettings records[] = {firstRecord(base), secondRecord(base)};
    for (quint64 round = 0;; ++round) {
        apply(session.settings, records[round % 2]);
        if (!SettingsFile::save(session))
            return 2;
        if (::write(STDOUT_FILENO, "s", 1) != 1)
            return 3;
    }
}

// Child: the program from start to quit over the settings file in `base`;
// `outcome` says whether the save at quit is "saved" or "refused" with the box.
int quitOnce(const QString &base, const QString &outcome)
{
    ScriptedWindowSystem windows;
    RecordingOpener opener;
    Session session(testContext(base), windows, opener);
    ActionRecorder recorder(windows);
    windows.queueClick(lightwaveButton);
    windows.queueClose(0);
    if (outcome == QLatin1String("refused"))
        Expect::noFileBox(windows);
    const int status = runProgram(session, recorder.actions());
    const QString problems = windows.problems();
    if (!problems.isEmpty())
        qWarning("%s", qPrintable(problems));
    return status == 0 && problems.isEmpty() ? 0 : 1;
}

// Reads `count` bytes of the child's output: it has then finished as many saves.
bool awaitSaves(QProcess &child, int count)
{
    int seen = 0;
    while (seen < count) {
        if (child.bytesAvailable() == 0 && !child.waitForReadyRead(30000))
            return false;
        seen += int(child.read(count - seen).size());
    }
    return true;
}

} // namespace

class SettingsSaveTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedSavesLeaveNoCopies();
    void quitAsAnotherUser_data();
    void quitAsAnotherUser();
    void otherNamesKeepNothing_data();
    void otherNamesKeepNothing();
};

// Hard links someone made to the settings file (in a project, say) lose what
// it held when a save puts the settings in a new file: the old file lives on
// under their names alone, and a login there would go wherever they go.
void SettingsSaveTest::otherNamesKeepNothing_data()
{
    QTest::addColumn<int>("links");
    QTest::addColumn<int>("saves");

    QTest::newRow("one hard link, one save") << 1 << 1;
    QTest::newRow("two hard links, one save") << 2 << 1;
    QTest::newRow("one hard link, three saves") << 1 << 3;
}

void SettingsSaveTest::otherNamesKeepNothing()
{
    QFETCH(int, links);
    QFETCH(int, saves);

    TestSession ts;
    const QString path = SettingsFile::path(ts.base());
    apply(ts.session->settings, firstRecord(ts.base()));
    QVERIFY(SettingsFile::save(*ts.session));
    QVERIFY(makeDirectory(ts.scratch()));
    QStringList linked;
    for (int link = 0; link < links; ++link) {
        linked.append(ts.scratch() + QStringLiteral("/readme_%1.txt").arg(link));
        QCOMPARE(::link(path.toUtf8().constData(), linked.last().toUtf8().constData()), 0);
    }

    apply(ts.session->settings, secondRecord(ts.base()));
    for (int save = 0; save < saves; ++save)
        QVERIFY(SettingsFile::save(*ts.session));

    QCOMPARE(readFile(path), settingsFileBytes(secondRecord(ts.base())));
    QCOMPARE(fileMode(path), 0600);
    for (const QString &name : std::as_const(linked))
        QCOMPARE(readFile(name), QByteArray());
    QCOMPARE(names(ts.base()), QStringList{iniName});
}

// A save killed at any moment leaves the old or the new whole file, and at
// most the one temporary file of the fixed name, which the next save replaces.
void SettingsSaveTest::killedSavesLeaveNoCopies()
{
    TestSession ts;
    const QString path = SettingsFile::path(ts.base());
    const QByteArray first = settingsFileBytes(firstRecord(ts.base()));
    const QByteArray second = settingsFileBytes(secondRecord(ts.base()));
    apply(ts.session->settings, firstRecord(ts.base()));
    QVERIFY(SettingsFile::save(*ts.session));

    const QStringList alone{iniName};
    const QStringList withTemporary{iniName, temporaryName};
    int temporaryLeft = 0;
    for (int round = 0; round < killRounds; ++round) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--save-forever"), ts.base()});
        QVERIFY(child.waitForStarted());
        QVERIFY2(awaitSaves(child, int(QRandomGenerator::global()->bounded(1, 12))),
                 qPrintable(QString::fromLocal8Bit(child.readAllStandardError())));
        QCOMPARE(::kill(pid_t(child.processId()), SIGKILL), 0);
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const QByteArray found = readFile(path);
        QVERIFY2(found == first || found == second, qPrintable(QStringLiteral("round %1").arg(round)));
        QCOMPARE(fileMode(path), 0600);
        const QStringList left = names(ts.base());
        QVERIFY2(left == alone || left == withTemporary, qPrintable(left.join(u' ')));
        if (left == withTemporary) {
            ++temporaryLeft;
            QCOMPARE(fileMode(ts.base() + u'/' + temporaryName), 0600);
        }
    }
    qInfo("%d saves killed: the settings file was whole every time; the temporary file was left %d times, "
          "always under its one fixed name",
          killRounds, temporaryLeft);

    QVERIFY(SettingsFile::save(*ts.session));
    QCOMPARE(names(ts.base()), alone);
}

// As a user who owns the settings file but not the base directory, the save
// at quit rewrites the file in place, owner-only; when the file is not theirs
// either, the quit shows the error box as before and the file stays as it was.
void SettingsSaveTest::quitAsAnotherUser_data()
{
    QTest::addColumn<uid_t>("owner");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("saved");

    QTest::newRow("own file, owner only") << nobody << 0600 << true;
    QTest::newRow("own file, readable by all") << nobody << 0644 << true;
    QTest::newRow("file of the superuser") << uid_t(0) << 0644 << false;
    // Writable, but it could not be made owner-only: the password is not written.
    QTest::newRow("file of the superuser, writable by all") << uid_t(0) << 0666 << false;
}

void SettingsSaveTest::quitAsAnotherUser()
{
    QFETCH(uid_t, owner);
    QFETCH(int, mode);
    QFETCH(bool, saved);
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        QSKIP("setpriv is needed to run the program as another user");
    if (::geteuid() != 0)
        QSKIP("Only the superuser can run the program as another user");

    TestSession ts;
    const QString path = SettingsFile::path(ts.base());
    // The base directory and the folder above it: the superuser's, mode 0755.
    QVERIFY(makeDirectory(ts.base() + QStringLiteral("/archive")));
    for (const QString &folder : {QFileInfo(ts.base()).path(), ts.base()})
        QCOMPARE(::chmod(folder.toUtf8().constData(), 0755), 0);
    const StoredSettings values = firstRecord(ts.base());
    const QByteArray before = settingsFileBytes(values, "\r\n");
    QVERIFY(writeFile(path, before));
    QCOMPARE(::chown(path.toUtf8().constData(), owner, owner), 0);
    QCOMPARE(::chmod(path.toUtf8().constData(), mode_t(mode)), 0);

    QProcess child;
    child.setProcessEnvironment(anotherUsersEnvironment(QFileInfo(ts.base()).path()));
    child.start(setpriv,
                {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                 QCoreApplication::applicationFilePath(), QStringLiteral("--quit"), ts.base(),
                 saved ? QStringLiteral("saved") : QStringLiteral("refused")});
    QVERIFY(child.waitForFinished(60000));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             qPrintable(QString::fromLocal8Bit(child.readAllStandardError())));

    QCOMPARE(readFile(path), saved ? settingsFileBytes(values) : before);
    QCOMPARE(fileMode(path), saved ? 0600 : mode);
    QCOMPARE(QFileInfo(path).ownerId(), owner);
    QCOMPARE(names(ts.base()), (QStringList{iniName, QStringLiteral("archive")}));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--save-forever"))
        return saveForever(arguments.at(2));
    if (arguments.size() == 4 && arguments.at(1) == QLatin1String("--quit"))
        return quitOnce(arguments.at(2), arguments.at(3));
    SettingsSaveTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings_save.moc"
