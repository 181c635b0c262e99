// Archive building on real projects with the real 7za: names, formats, what the
// archive holds, the log lines and the window's state around the run.

#include "archive_run.h"
#include "prepare/pack/archive_builder.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <algorithm>

using namespace ArchiveTest;

namespace {

// Each key is a path relative to the project folder and each value is that file's bytes. The set
// covers a hidden file at the top, a hidden file inside a hidden folder, a file four folders deep,
// an empty file and a name with blanks. successfulRun expects every one of them in the archive, so
// none of these cases may be skipped by the packing.
const QMap<QString, QByteArray> nestedProject{
    {QStringLiteral("scenes/shot_1_take2.lws"), "LWSC\n5\n"},
    {QStringLiteral("objects/box.lwo"), "FORM"},
    {QStringLiteral("images/wood.tga"), QByteArray(2048, '\x7f')},
    {QStringLiteral("images/metal/deeper/rust.png"), "png"},
    {QStringLiteral(".hidden"), "hidden at the top"},
    {QStringLiteral("images/.cache/.thumb"), "hidden twice"},
    {QStringLiteral("notes with blanks.txt"), QByteArray()},
};

// Only the keys are kept and the contents are dropped, so the result compares directly with
// Listing::files.
QSet<QString> projectFiles(const QMap<QString, QByteArray> &files)
{
    QSet<QString> paths;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        paths.insert(it.key());
    return paths;
}

// The set is taken by value, so the caller's set is left unchanged. Each successful archive in
// these tests holds KORVObinder.log at its root beside the project files.
QSet<QString> withLog(QSet<QString> files)
{
    files.insert(QStringLiteral("KORVObinder.log"));
    return files;
}

} // namespace

// QtTest pairs each slot with the slot of the same name ending in _data, and runs the test once
// per row that the _data slot adds.
class ArchiveBuilderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void baseName_data();
    void baseName();
    void archivePerProfile_data();
    void archivePerProfile();
    void successfulRun_data();
    void successfulRun();
    void staleSpeedArchive_data();
    void staleSpeedArchive();
    void otherArchivesUntouched();
    void eventsDuringTheWaitAreThrownAway();
    void progressFollowsSevenZip_data();
    void progressFollowsSevenZip();
    void blankLikeCharacterStaysInOneArgument();
};

// The rows set out the rules that archiveBaseName is held to. The extension is dropped wherever it
// occurs and in any case ("a.lwsb.lws" gives "ab"), and blanks and any remaining dots become
// underscores while a tab is kept. The name is then cut to 20 UTF-16 units. For example,
// "my_long_shot_final_take.lws" loses ".lws", which leaves 23 units, and the first 20 give
// "my_long_shot_final_t".
void ArchiveBuilderTest::baseName_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "shot_1_take2.lws"
                           << ".lws"
                           << "shot_1_take2";
    QTest::newRow("cut to 20") << "my_long_shot_final_take.lws"
                               << ".lws"
                               << "my_long_shot_final_t";
    QTest::newRow("exactly 20") << "abcdefghijklmnopqrst.lws"
                                << ".lws"
                                << "abcdefghijklmnopqrst";
    QTest::newRow("extension in upper case") << "Shot.LWS"
                                             << ".lws"
                                             << "Shot";
    QTest::newRow("extension inside the name") << "a.lwsb.lws"
                                               << ".lws"
                                               << "ab";
    QTest::newRow("blanks and dots") << "my shot.v2.lws"
                                     << ".lws"
                                     << "my_shot_v2";
    // Only the extension that is passed is dropped: "shot.mb.lws" loses ".mb" to give "shot.lws",
    // and the dot then becomes an underscore.
    QTest::newRow("other extension kept") << "shot.mb.lws"
                                          << ".mb"
                                          << "shot_lws";
    QTest::newRow("tab kept") << "shot\tone.lws"
                              << ".lws"
                              << "shot\tone";
    QTest::newRow("maya") << "render.mb"
                          << ".mb"
                          << "render";
    // The emoji takes two UTF-16 units, so the name is 2 + 19 = 21 units. Cutting to 20 keeps the
    // pair whole and 18 x.
    QTest::newRow("utf-16 units") << QStringLiteral("\U0001F3AC") + QString(19, u'x') + QStringLiteral(".c4d") << ".c4d"
                                  << QStringLiteral("\U0001F3AC") + QString(18, u'x');
    // Here the pair would take units 20 and 21, so a cut at 20 would split it. The whole pair is
    // dropped and only the 19 x remain.
    QTest::newRow("pair at the 20th unit, 19 kept")
        << QString(19, u'x') + QStringLiteral("\U0001F3AC") + QStringLiteral("take.lws") << ".lws" << QString(19, u'x');
    // Here the pair takes units 19 and 20 and ends exactly at the limit, so it stays.
    QTest::newRow("pair at the 19th and 20th units kept")
        << QString(18, u'x') + QStringLiteral("\U0001F3AC") + QStringLiteral("take.lws") << ".lws"
        << QString(18, u'x') + QStringLiteral("\U0001F3AC");
}

// The function is static and pure, so no fixture and no 7za are needed.
void ArchiveBuilderTest::baseName()
{
    QFETCH(QString, scene);
    QFETCH(QString, extension);
    QFETCH(QString, expected);
    QCOMPARE(ArchiveBuilder::archiveBaseName(scene, extension), expected);
}

// The archive extension comes from the application profile: .vua for Maya, .vul for Lightwave,
// .vuc for Cinema4D and .vut for Terragen. The base name uses only the scene's file name, without
// its folders.
void ArchiveBuilderTest::archivePerProfile_data()
{
    QTest::addColumn<QString>("application");
    QTest::addColumn<QString>("scenePath");
    QTest::addColumn<QString>("archiveName");

    QTest::newRow("Maya") << "Maya"
                          << "scenes/render.mb"
                          << "render.vua";
    QTest::newRow("Lightwave") << "Lightwave"
                               << "scenes/shot_1_take2.lws"
                               << "shot_1_take2.vul";
    QTest::newRow("Lightwave, long name") << "Lightwave"
                                          << "scenes/my_long_shot_final_take.lws"
                                          << "my_long_shot_final_t.vul";
    QTest::newRow("Cinema4D") << "Cinema4D"
                              << "shot.c4d"
                              << "shot.vuc";
    QTest::newRow("Terragen") << "Terragen"
                              << "world.tgd"
                              << "world.vut";
}

void ArchiveBuilderTest::archivePerProfile()
{
    QFETCH(QString, application);
    QFETCH(QString, scenePath);
    QFETCH(QString, archiveName);

    // The profile is picked by its application name. The other tests use the default Fixture,
    // whose archives end in .vul.
    Fixture run(application);
    QVERIFY(run.ts.installSevenZip());
    QVERIFY(run.addFiles({{scenePath, "scene"}, {QStringLiteral("textures/t.png"), "png"}}));
    // The answer Yes chooses maximum compression, which is why the listing must be of type 7z.
    run.expectQuestion(Answer::Yes);

    ArchiveBuilder::buildArchive(*run.ts.session, run.project, QFileInfo(scenePath).fileName(), run.profile());

    KORVO_VERIFY_SCRIPT(run.ts.windows);
    // Exactly one file may remain in the archive folder, so no partial or temporary archive may be
    // left beside the result.
    QCOMPARE(QDir(run.archiveFolder()).entryList(QDir::Files), QStringList{archiveName});
    const Listing listing = list(run.archive(archiveName));
    QCOMPARE(listing.type, QStringLiteral("7z"));
    // Paths in the archive stay relative to the project and keep their folders.
    QCOMPARE(listing.files, withLog({scenePath, QStringLiteral("textures/t.png")}));
}

void ArchiveBuilderTest::successfulRun_data()
{
    QTest::addColumn<bool>("maximumCompression");
    QTest::addColumn<QString>("format");

    // Both formats are written under the same .vul name, so only the listing's type tells them
    // apart.
    QTest::newRow("maximum compression") << true << "7z";
    QTest::newRow("maximum speed") << false << "zip";
}

void ArchiveBuilderTest::successfulRun()
{
    QFETCH(bool, maximumCompression);
    QFETCH(QString, format);
    const Answer answer = maximumCompression ? Answer::Yes : Answer::No;

    Fixture run;
    QVERIFY(run.ts.installSevenZip());
    QVERIFY(run.addFiles(nestedProject));
    QVERIFY(makeDirectory(run.project + QStringLiteral("empty folder")));
    QVERIFY(makeDirectory(run.base() + QStringLiteral("/temp")));
    QVERIFY(writeFile(run.base() + QStringLiteral("/temp/old.tmp")));

    QMap<int, bool> enabledDuringRun;
    bool tempDuringRun = false;
    // The callback runs at the compression question, in the middle of the build. It takes a
    // snapshot of the gadgets and the temp folder while the run is under way.
    run.expectQuestion(answer, [&] {
        for (int gadget : busyGadgets + keptGadgets)
            enabledDuringRun.insert(gadget, run.ts.windows.isEnabled(gadget));
        // The temp folder must exist and be empty at that point, with hidden entries counted. This
        // means old.tmp was removed before 7za was started.
        tempDuringRun =
            QFileInfo(run.base() + QStringLiteral("/temp")).isDir() &&
            QDir(run.base() + QStringLiteral("/temp")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    });

    ArchiveBuilder::buildArchive(*run.ts.session, run.project, QStringLiteral("shot_1_take2.lws"), run.profile());

    KORVO_VERIFY_SCRIPT(run.ts.windows);
    // Busy gadgets must be disabled during the run and kept gadgets must stay enabled. After the
    // run, every one of them must be enabled again.
    for (int gadget : busyGadgets)
        QVERIFY2(!enabledDuringRun.value(gadget), qPrintable(QString::number(gadget)));
    for (int gadget : keptGadgets)
        QVERIFY2(enabledDuringRun.value(gadget), qPrintable(QString::number(gadget)));
    for (int gadget : busyGadgets + keptGadgets)
        QVERIFY2(run.ts.windows.isEnabled(gadget), qPrintable(QString::number(gadget)));
    QVERIFY(tempDuringRun);

    const QString archive = run.archive(QStringLiteral("shot_1_take2.vul"));
    const Listing listing = list(archive);
    QCOMPARE(listing.type, format);
    QCOMPARE(listing.files, withLog(projectFiles(nestedProject)));
    QVERIFY(listing.folders.contains(QStringLiteral("empty folder")));

    QCOMPARE(normalised(run.boxLines()), successBox(run.base(), QStringLiteral("shot_1_take2.vul")));
    const QByteArray log = extract(archive, QStringLiteral("KORVObinder.log"));
    // The log inside the archive must have no UTF-8 byte order mark and no carriage returns, and
    // must end with the ready message and a newline.
    QVERIFY(!log.startsWith("\xEF\xBB\xBF"));
    QVERIFY(!log.contains('\r'));
    QVERIFY(log.endsWith("Your project is now ready to render!\n"));
    QCOMPARE(normalised(fileLines(log)), successFile(run.base(), QStringLiteral("shot_1_take2.vul")));

    // The opener must be called once, for the archive folder, and only after a success.
    QCOMPARE(run.ts.opener.opened, QStringList{run.base() + QStringLiteral("/archive")});
    QCOMPARE(run.ts.windows.progress(Gadget::ProgressBar), MainWindow::ProgressMaximum);
    QVERIFY(!QFileInfo::exists(run.base() + QStringLiteral("/KORVObinder.log")));
    QVERIFY(!QFileInfo::exists(run.base() + QStringLiteral("/temp")));
    // The new archive must not have been built at the same name with ".zip" added, which is where
    // staleSpeedArchive places an earlier run's zip.
    QVERIFY(!QFileInfo::exists(archive + QStringLiteral(".zip")));
    QCOMPARE(QDir(run.archiveFolder()).entryList(QDir::Files), QStringList{QStringLiteral("shot_1_take2.vul")});
}

void ArchiveBuilderTest::staleSpeedArchive_data()
{
    QTest::addColumn<bool>("maximumCompression");
    QTest::addColumn<QString>("format");

    QTest::newRow("maximum compression") << true << "7z";
    QTest::newRow("maximum speed") << false << "zip";
}

void ArchiveBuilderTest::staleSpeedArchive()
{
    QFETCH(bool, maximumCompression);
    QFETCH(QString, format);
    const Answer answer = maximumCompression ? Answer::Yes : Answer::No;

    Fixture run;
    QVERIFY(run.ts.installSevenZip());
    QVERIFY(run.addFiles({{QStringLiteral("scenes/shot.lws"), "scene"}}));

    // An earlier run's zip that still holds a texture the project has dropped since.
    const QString earlier = run.ts.scratch() + QStringLiteral("/earlier/");
    QVERIFY(writeFile(earlier + QStringLiteral("scenes/shot.lws"), "old scene"));
    QVERIFY(writeFile(earlier + QStringLiteral("dropped.tga"), "dropped"));
    const QString leftover = run.archive(QStringLiteral("shot.vul.zip"));
    QProcess sevenZip;
    sevenZip.setProcessChannelMode(QProcess::MergedChannels);
    sevenZip.setWorkingDirectory(earlier);
    // 7za picks the zip type from the ".zip" name, and -r packs the folders recursively.
    sevenZip.start(sevenZipProgram(), {QStringLiteral("a"), leftover, QStringLiteral("-r")});
    QVERIFY(sevenZip.waitForFinished(-1));
    QCOMPARE(sevenZip.exitCode(), 0);
    // This confirms that the old zip really holds the dropped texture. The checks below then show
    // that none of it reaches the new archive.
    QVERIFY(list(leftover).files.contains(QStringLiteral("dropped.tga")));

    run.expectQuestion(answer);
    ArchiveBuilder::buildArchive(*run.ts.session, run.project, QStringLiteral("shot.lws"), run.profile());

    KORVO_VERIFY_SCRIPT(run.ts.windows);
    const QString archive = run.archive(QStringLiteral("shot.vul"));
    const Listing listing = list(archive);
    QCOMPARE(listing.type, format);
    // Only the current scene may appear in the archive, and it must hold the new bytes "scene"
    // rather than "old scene". The old zip must be gone in both modes.
    QCOMPARE(listing.files, withLog({QStringLiteral("scenes/shot.lws")}));
    QCOMPARE(extract(archive, QStringLiteral("scenes/shot.lws")), QByteArray("scene"));
    QVERIFY(!QFileInfo::exists(leftover));
}

void ArchiveBuilderTest::otherArchivesUntouched()
{
    Fixture run;
    QVERIFY(run.ts.installSevenZip());
    QVERIFY(run.addFiles({{QStringLiteral("scenes/shot.lws"), "scene"}}));
    // Each of these names shares a part with this run's archive: another scene, another
    // application's extension of the same scene, or an extra suffix. All of them must keep their
    // bytes.
    const QMap<QString, QByteArray> others{
        {QStringLiteral("other.vul"), "another scene's archive"},
        {QStringLiteral("other.vul.zip"), "another scene's speed archive"},
        {QStringLiteral("shot.vua"), "the Maya archive of a scene of the same name"},
        {QStringLiteral("shot.vul.7z"), "not this run's name"},
    };
    for (auto it = others.cbegin(); it != others.cend(); ++it)
        QVERIFY(writeFile(run.archive(it.key()), it.value()));
    // This run's own name: an old archive that is not even an archive.
    QVERIFY(writeFile(run.archive(QStringLiteral("shot.vul")), "an old archive of this scene"));

    run.expectQuestion(Answer::Yes);
    ArchiveBuilder::buildArchive(*run.ts.session, run.project, QStringLiteral("shot.lws"), run.profile());

    KORVO_VERIFY_SCRIPT(run.ts.windows);
    for (auto it = others.cbegin(); it != others.cend(); ++it)
        QCOMPARE(readFile(run.archive(it.key())), it.value());
    // The old shot.vul is not a valid archive, so this passes only if the run replaces it instead
    // of adding to it.
    QCOMPARE(list(run.archive(QStringLiteral("shot.vul"))).files, withLog({QStringLiteral("scenes/shot.lws")}));
}

void ArchiveBuilderTest::eventsDuringTheWaitAreThrownAway()
{
    Fixture run;
    QVERIFY(run.ts.installSevenZip());
    // Enough work for 7za that the program waits for it more than once.
    QVERIFY(run.addFiles({{QStringLiteral("scenes/shot.lws"), "scene"},
                          {QStringLiteral("images/noise.tga"), incompressible(3 << 20, 7)}}));

    // Three events are queued at the question: a click on PrepareProject, a click on Updates and a
    // close request on the main window. The run must process pending events while it waits and
    // discard each one of them.
    Platform::Event click;
    click.kind = Platform::EventKind::Gadget;
    click.window = Window::Main;
    click.gadget = Gadget::PrepareProject;
    Platform::Event updates = click;
    updates.gadget = Gadget::Updates;
    Platform::Event close;
    close.kind = Platform::EventKind::CloseRequest;
    close.window = Window::Main;
    run.expectQuestion(Answer::Yes, [&] {
        run.ts.windows.queuePendingEvent(click);
        run.ts.windows.queuePendingEvent(updates);
        run.ts.windows.queuePendingEvent(close);
    });

    ArchiveBuilder::buildArchive(*run.ts.session, run.project, QStringLiteral("shot.lws"), run.profile());

    KORVO_VERIFY_SCRIPT(run.ts.windows);
    QVERIFY(run.ts.windows.processPendingCalls > 0);
    QCOMPARE(run.ts.windows.pendingEventsThrownAway, 3);
    // For tiny projects successBox gives a size of "0.00 MB". The 3 << 20 byte image is 3 ×
    // 1048576 bytes, so the size line must read "3.00 MB".
    QCOMPARE(normalised(run.boxLines()), successBox(run.base(), QStringLiteral("shot.vul"))
                                             .replaceInStrings(QStringLiteral("0.00 MB"), QStringLiteral("3.00 MB")));
}

void ArchiveBuilderTest::progressFollowsSevenZip_data()
{
    QTest::addColumn<bool>("maximumCompression");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("textMegabytes");

    // Sized for a few seconds of 7za: scene text compresses slowly at -mx=5 and fast at -mx1.
    QTest::newRow("maximum compression") << true << "7z" << 3;
    QTest::newRow("maximum speed") << false << "zip" << 40;
}

void ArchiveBuilderTest::progressFollowsSevenZip()
{
    QFETCH(bool, maximumCompression);
    QFETCH(QString, format);
    QFETCH(int, textMegabytes);

    Fixture run;
    QVERIFY(run.ts.installSevenZip());
    QByteArray text;
    // Each line looks like "  Key 0.0130 0.0333 0 0 0 0 0 0 0". Lines are added until the text
    // reaches textMegabytes << 20 bytes, for example 3 << 20 = 3145728 bytes.
    for (int frame = 0; text.size() < textMegabytes << 20; ++frame)
        text += "  Key " + QByteArray::number(frame * 0.013, 'f', 4) + ' ' + QByteArray::number(frame / 30.0, 'f', 4) +
                " 0 0 0 0 0 0 0\n";
    // Two 24 MiB images that no level can shrink add bulk, so 7za reports progress several times.
    QVERIFY(run.addFiles({{QStringLiteral("scenes/shot.lws"), text},
                          {QStringLiteral("images/plate_1.exr"), incompressible(24 << 20, 1)},
                          {QStringLiteral("images/plate_2.png"), incompressible(24 << 20, 2)}}));
    run.expectQuestion(maximumCompression ? Answer::Yes : Answer::No);

    ArchiveBuilder::buildArchive(*run.ts.session, run.project, QStringLiteral("shot.lws"), run.profile());

    KORVO_VERIFY_SCRIPT(run.ts.windows);
    // The last value must be the maximum. The values before it must number at least 3 and rise
    // strictly: they are sorted with no equal neighbours, and all stay below the maximum. The bar
    // therefore reaches the end only when the run completes.
    const QList<int> values = run.ts.windows.progressValues(Gadget::ProgressBar);
    QVERIFY(!values.isEmpty());
    QCOMPARE(values.back(), MainWindow::ProgressMaximum);
    const QList<int> during = values.first(values.size() - 1);
    QVERIFY2(during.size() >= 3, qPrintable(QString::number(during.size())));
    QVERIFY(std::is_sorted(during.cbegin(), during.cend()));
    QVERIFY(std::adjacent_find(during.cbegin(), during.cend()) == during.cend());
    QVERIFY(during.back() < MainWindow::ProgressMaximum);

    const Listing listing = list(run.archive(QStringLiteral("shot.vul")));
    QCOMPARE(listing.type, format);
    QCOMPARE(listing.files, withLog({QStringLiteral("scenes/shot.lws"), QStringLiteral("images/plate_1.exr"),
                                     QStringLiteral("images/plate_2.png")}));
    // The same seed is expected to give the same bytes, so the image comes back byte for byte.
    QCOMPARE(extract(run.archive(QStringLiteral("shot.vul")), QStringLiteral("images/plate_2.png")),
             incompressible(24 << 20, 2));
    // Only the first six lines of the box must match the success text for this large project.
    QCOMPARE(normalised(run.boxLines()).first(6), successBox(run.base(), QStringLiteral("shot.vul")).first(6));
}

// The tab must travel to 7za inside a single argument. The archive is then named "shot\tone.vul",
// its type is zip because the answer is No, and its one project path keeps the tab, as the "tab
// kept" row of baseName expects.
void ArchiveBuilderTest::blankLikeCharacterStaysInOneArgument()
{
    Fixture run;
    QVERIFY(run.ts.installSevenZip());
    const QString scene = QStringLiteral("shot\tone.lws");
    QVERIFY(run.addFiles({{QStringLiteral("scenes/") + scene, "scene"}}));
    run.expectQuestion(Answer::No);

    ArchiveBuilder::buildArchive(*run.ts.session, run.project, scene, run.profile());

    KORVO_VERIFY_SCRIPT(run.ts.windows);
    QCOMPARE(QDir(run.archiveFolder()).entryList(QDir::Files), QStringList{QStringLiteral("shot\tone.vul")});
    const Listing listing = list(run.archive(QStringLiteral("shot\tone.vul")));
    QCOMPARE(listing.type, QStringLiteral("zip"));
    QCOMPARE(listing.files, withLog({QStringLiteral("scenes/") + scene}));
}

// The main function runs the tests without a GUI application. Every window call goes to the
// fixture's run.ts.windows.
QTEST_GUILESS_MAIN(ArchiveBuilderTest)
#include "tst_archive_builder.moc"
