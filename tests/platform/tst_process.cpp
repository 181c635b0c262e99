/*
 * Runs /bin/sh scripts through runAndWait, ChildProcess and startDetached, then checks what
 * reaches the child and what ProcessResult reports: arguments, file names, exit status, error
 * output, working directory, input, environment. script builds the "sh -c" argument list with
 * "child" as $0, so the given arguments start at $1. init gives each test function a new temporary
 * directory, which serves as working directory and as the place for output files. A ChildProcess
 * is started, then waited for with waitForEnd, and only then asked for result() or takeOutput().
 */
#include "platform/files.h"
#include "platform/process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Platform;

namespace {

// An absolute program path, so no lookup is involved; programIsLookedUpAlongThePath passes a bare
// "sh" instead.
const QString shell = QStringLiteral("/bin/sh");

// sh -c takes the command text, then $0, then the positional arguments. For example, script("exit
// 3") gives {"-c", "exit 3", "child"}.
QStringList script(const QString &commands, const QStringList &arguments = {})
{
    return QStringList{QStringLiteral("-c"), commands, QStringLiteral("child")} + arguments;
}

// A file that cannot be opened reads as empty, so a missing output file fails the comparison
// instead of the test stopping.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Called before each test function; the old QTemporaryDir is destroyed when it is replaced,
    // which removes its folder.
    void init();

    void argumentsArriveUnsplit_data();
    void argumentsArriveUnsplit();
    void namesMeetTheFiles_data();
    void namesMeetTheFiles();
    void exitStatus_data();
    void exitStatus();
    void errorOutputIsCollected();
    void largeErrorOutputDoesNotBlockTheChild();
    void workingDirectoryIsHonoured();
    void inputIsAtItsEnd();
    void programIsLookedUpAlongThePath();
    void missingProgramDoesNotStart();
    void polledHandle();
    void stoppedChild();
    void environmentAdded();
    void detachedStart();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestProcess::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Each row must arrive as the same number of arguments with the same bytes, whatever blanks,
// quotes or shell characters it holds.
void TestProcess::argumentsArriveUnsplit_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("blanks") << QStringList{QStringLiteral("/Users/me/My Project/")};
    QTest::newRow("blanks, tab and line feed") << QStringList{QStringLiteral("a b\tc\nd")};
    QTest::newRow("quotes and shell characters") << QStringList{QStringLiteral("\"quoted\" 'single' $HOME `x` ;|&*")};
    // The empty argument must still count in $#, so this row expects "4".
    QTest::newRow("several, one empty") << QStringList{QStringLiteral("a"), QString(), QStringLiteral("-mx=5"),
                                                       QStringLiteral("Grüße")};
}

void TestProcess::argumentsArriveUnsplit()
{
    QFETCH(QStringList, arguments);
    const QString out = m_dir->path() + QStringLiteral("/arguments");
    // The child writes how many arguments it got and each of them, every one followed by a zero byte.
    const ProcessResult result = runAndWait(
        shell,
        script(QStringLiteral("out=$1; shift; printf '%s\\0' \"$#\" \"$@\" > \"$out\""), QStringList{out} + arguments),
        m_dir->path());
    // The output path is shifted away in the script, so the count covers only the row's arguments.
    // For {"a", ""} the expected bytes are "2", "a" and "", each followed by a zero byte.
    QVERIFY(result.succeeded);
    QByteArray expected = QByteArray::number(arguments.size()) + '\0';
    for (const QString &argument : arguments)
        expected += argument.toUtf8() + '\0';
    QCOMPARE(contents(out), expected);
}

// A name handed to a started program and the same name handed to the file
// functions are one file, also when the text is no valid UTF-16.
void TestProcess::namesMeetTheFiles_data()
{
    // The lone halves of a surrogate pair cannot be encoded as UTF-8 as they stand. The two accent
    // forms are different names and must not be merged.
    QTest::addColumn<QString>("name");
    QTest::newRow("emoji") << QStringLiteral("shot_\U0001F600.vul");
    QTest::newRow("first half of a pair alone")
        << QString(QStringLiteral("abc") + QChar(0xD83D) + QStringLiteral(".vul"));
    QTest::newRow("second half of a pair alone")
        << QString(QStringLiteral("abc") + QChar(0xDE00) + QStringLiteral(".vul"));
    QTest::newRow("accent, composed") << QStringLiteral("caf\u00e9.vul");
    QTest::newRow("accent, decomposed") << QStringLiteral("cafe\u0301.vul");
}

// Files makes one folder and the shell checks for it; the shell makes another and Files checks for
// it. A count of exactly two shows neither side made a differently encoded copy.
void TestProcess::namesMeetTheFiles()
{
    QFETCH(QString, name);
    const QString made = m_dir->path() + QStringLiteral("/made by files ") + name;
    const QString started = m_dir->path() + QStringLiteral("/made by a program ") + name;

    QVERIFY(Files::createDirectory(made));
    QVERIFY(runAndWait(shell, script(QStringLiteral("test -d \"$1\""), {made}), m_dir->path()).succeeded);
    QVERIFY(runAndWait(shell, script(QStringLiteral("mkdir \"$1\""), {started}), m_dir->path()).succeeded);
    QVERIFY(Files::isDirectory(started));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
}

// A child ended by a signal reports exit code -1 and crashed; "$$" is the shell itself.
void TestProcess::exitStatus_data()
{
    QTest::addColumn<QString>("commands");
    QTest::addColumn<bool>("succeeded");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("crashed");
    QTest::newRow("success") << QStringLiteral("exit 0") << true << 0 << false;
    QTest::newRow("failure") << QStringLiteral("exit 2") << false << 2 << false;
    QTest::newRow("high status") << QStringLiteral("exit 255") << false << 255 << false;
    QTest::newRow("killed by a signal") << QStringLiteral("kill -9 $$") << false << -1 << true;
    QTest::newRow("terminated") << QStringLiteral("kill -TERM $$") << false << -1 << true;
}

void TestProcess::exitStatus()
{
    QFETCH(QString, commands);
    QFETCH(bool, succeeded);
    QFETCH(int, exitCode);
    QFETCH(bool, crashed);
    // Each row runs once through runAndWait and once through a polled ChildProcess, and both must
    // report the same.
    for (const bool polled : {false, true}) {
        ProcessResult result;
        if (polled) {
            ChildProcess child;
            QVERIFY(child.start(shell, script(commands), m_dir->path()));
            // With -1 the test expects waitForEnd to wait until the child has ended.
            QVERIFY(child.waitForEnd(-1));
            result = child.result();
        } else {
            result = runAndWait(shell, script(commands), m_dir->path());
        }
        QVERIFY(result.started);
        QCOMPARE(result.succeeded, succeeded);
        QCOMPARE(result.exitCode, exitCode);
        QCOMPARE(result.crashed, crashed);
    }
}

// Only standard error is expected in errorOutput; the line on standard output must not appear
// there.
void TestProcess::errorOutputIsCollected()
{
    const ProcessResult result = runAndWait(
        shell, script(QStringLiteral("echo to-standard-output; echo 'Error: no files' >&2; exit 1")), m_dir->path());
    QVERIFY(result.started);
    QVERIFY(!result.succeeded);
    QCOMPARE(result.errorOutput, QByteArrayLiteral("Error: no files\n"));
}

void TestProcess::largeErrorOutputDoesNotBlockTheChild()
{
    // Far more than a pipe holds: the child only ends when its error output is read meanwhile.
    const QString commands = QStringLiteral("i=0; while [ $i -lt 4000 ]; do "
                                            "echo 'a line of error output that fills the pipe quickly' >&2; "
                                            "echo 'and as much on standard output'; i=$((i+1)); done");
    ChildProcess child;
    QVERIFY(child.start(shell, script(commands), m_dir->path()));
    QVERIFY(child.waitForEnd(-1));
    const ProcessResult result = child.result();
    QVERIFY(result.succeeded);
    // Exactly 4000 lines shows that none were lost while the child kept writing.
    QCOMPARE(result.errorOutput.count('\n'), 4000);
    QVERIFY(result.errorOutput.startsWith("a line of error output"));
}

void TestProcess::workingDirectoryIsHonoured()
{
    const QString directory = m_dir->path() + QStringLiteral("/project dir");
    QVERIFY(QDir().mkpath(directory));
    QVERIFY(runAndWait(shell, script(QStringLiteral("pwd > here")), directory).succeeded);
    // The canonical path is expected, because the temporary directory may be reached through a
    // symbolic link.
    QCOMPARE(contents(directory + QStringLiteral("/here")), QDir(directory).canonicalPath().toUtf8() + '\n');

    // A working directory that does not exist means the program is not started at all.
    const ProcessResult missing =
        runAndWait(shell, script(QStringLiteral("exit 0")), m_dir->path() + QStringLiteral("/missing"));
    QVERIFY(!missing.started);
    QVERIFY(!missing.succeeded);
}

void TestProcess::inputIsAtItsEnd()
{
    // A child that asks a question must not wait for an answer nobody gives.
    const ProcessResult result =
        runAndWait(shell, script(QStringLiteral("if read answer; then exit 1; else exit 0; fi")), m_dir->path());
    QVERIFY(result.succeeded);
}

void TestProcess::programIsLookedUpAlongThePath()
{
    // A name without a slash must be found along the search path.
    const ProcessResult result = runAndWait(QStringLiteral("sh"), script(QStringLiteral("exit 3")), m_dir->path());
    QVERIFY(result.started);
    QCOMPARE(result.exitCode, 3);
}

void TestProcess::missingProgramDoesNotStart()
{
    const ProcessResult result = runAndWait(m_dir->path() + QStringLiteral("/no-such-program"), {}, m_dir->path());
    // A program that never started is neither started nor crashed, so the two cases stay apart.
    QVERIFY(!result.started);
    QVERIFY(!result.succeeded);
    QVERIFY(!result.crashed);

    ChildProcess child;
    QVERIFY(!child.start(m_dir->path() + QStringLiteral("/no-such-program"), {}, m_dir->path()));
    // Even after a failed start, waitForEnd(0) must report the end at once, so a caller's wait
    // never hangs.
    QVERIFY(child.waitForEnd(0));
    QVERIFY(!child.result().started);
}

void TestProcess::polledHandle()
{
    // The child waits until the test lets it go, so the first checks see it running.
    const QString gate = m_dir->path() + QStringLiteral("/gate");
    ChildProcess child;
    QVERIFY(child.start(shell, script(QStringLiteral("while [ ! -e \"$1\" ]; do sleep 0.01; done; exit 4"), {gate}),
                        m_dir->path()));
    // After 20 milliseconds the child is still waiting, so waitForEnd returns false and result()
    // does not yet show success.
    QVERIFY(!child.waitForEnd(20));
    QVERIFY(!child.result().succeeded);

    // Creating the gate lets the loop end; the temporary QFile closes at the end of the statement.
    QFile(gate).open(QIODevice::WriteOnly);
    // Retries waitForEnd(100) for up to 10 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(child.waitForEnd(100), 10000);
    const ProcessResult result = child.result();
    QVERIFY(result.started);
    QCOMPARE(result.exitCode, 4);
    QVERIFY(!result.crashed);
}

// Stopped by its caller: it has ended, and the result says why.
void TestProcess::stoppedChild()
{
    ChildProcess child;
    // exec replaces the shell with sleep, so the process that stop ends is the sleep itself.
    QVERIFY(child.start(shell, script(QStringLiteral("exec sleep 600")), m_dir->path()));
    QVERIFY(!child.waitForEnd(20));
    child.stop();
    QVERIFY(child.waitForEnd(0));
    const ProcessResult result = child.result();
    QVERIFY(result.started);
    // timedOut is how the result marks a child stopped by its caller.
    QVERIFY(result.timedOut);
    QVERIFY(!result.succeeded);
}

// Variables given at the start are set on top of the program's own environment.
void TestProcess::environmentAdded()
{
    // Set in the test's own environment, this variable must reach the child alongside the added
    // one.
    qputenv("KORVO_KEPT", "kept");
    ChildProcess child;
    // Only the first "=" splits the name from the value, so TZ must arrive as "UTC=0".
    QVERIFY(child.start(shell, script(QStringLiteral("printf '%s|%s' \"$TZ\" \"$KORVO_KEPT\"")), m_dir->path(),
                        ChildOutput::Read, {QStringLiteral("TZ=UTC=0")}));
    QVERIFY(child.waitForEnd(10000));
    QCOMPARE(child.takeOutput(), QByteArray("UTC=0|kept"));
    qunsetenv("KORVO_KEPT");
}

void TestProcess::detachedStart()
{
    const QString directory = m_dir->path() + QStringLiteral("/detached dir");
    QVERIFY(QDir().mkpath(directory));
    // The script writes to here.tmp and renames it only at the end, so the poll for "here" never
    // sees half-written content.
    QVERIFY(startDetached(shell,
                          script(QStringLiteral("pwd > here.tmp; printf '%s' \"$1\" >> here.tmp; "
                                                "mv here.tmp here"),
                                 {QStringLiteral("one argument\twith tab")}),
                          directory));
    const QString done = directory + QStringLiteral("/here");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(done), 10000);
    QCOMPARE(contents(done), QDir(directory).canonicalPath().toUtf8() + "\none argument\twith tab");
    // Starting a program that does not exist must fail without a working directory being given.
    QVERIFY(!startDetached(m_dir->path() + QStringLiteral("/no-such-program"), {}));
}

QTEST_GUILESS_MAIN(TestProcess)
#include "tst_process.moc"
