// The additions laid out for 7za, and the walk of them, against the files the
// plan judged: a file from outside that is another file by the time it is
// laid out or walked (a hard link to the program's settings swapped in while a
// question waited) is named, never packed. Real files in a temporary directory.

#include "platform/file_links.h"
#include "platform/tree_description.h"
#include "prepare/pack/archive_additions.h"
#include "prepare/pack/lightwave_copies.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace {

// Creates the parent folders first; true only if every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
           file.write(bytes) == bytes.size();
}

// How the file at the added place is swapped after the plan judged it.
enum class Swap
{
    None,
    Removed,
    OtherFile,
    // The source's path becomes a second name of the settings file: the same place, but another
    // file.
    HardLinkToSettings,
};

} // namespace

// Registered so both can be data columns, the failure kind inside a std::optional.
Q_DECLARE_METATYPE(Swap)
Q_DECLARE_METATYPE(ArchiveAdditions::Failure::Kind)

class ArchiveAdditionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void staging_data();
    void staging();
    void walkedAgainstThePlan_data();
    void walkedAgainstThePlan();
};

void ArchiveAdditionsTest::staging_data()
{
    QTest::addColumn<Swap>("swap");
    QTest::addColumn<bool>("rewritten");
    // None: laid out.
    QTest::addColumn<std::optional<ArchiveAdditions::Failure::Kind>>("failure");

    using Kind = ArchiveAdditions::Failure::Kind;
    QTest::newRow("still itself") << Swap::None << false << std::optional<Kind>();
    QTest::newRow("removed") << Swap::Removed << false << std::optional<Kind>(Kind::SourceVanished);
    QTest::newRow("another file at its place") << Swap::OtherFile << false << std::optional<Kind>(Kind::SourceReplaced);
    QTest::newRow("a hard link to the settings at its place")
        << Swap::HardLinkToSettings << false << std::optional<Kind>(Kind::SourceReplaced);
    // Even a source that would be written as a rewritten copy is refused once it is another file.
    QTest::newRow("an object to rewrite, a hard link to the settings at its place")
        << Swap::HardLinkToSettings << true << std::optional<Kind>(Kind::SourceReplaced);
}

void ArchiveAdditionsTest::staging()
{
    QFETCH(Swap, swap);
    QFETCH(bool, rewritten);
    QFETCH(std::optional<ArchiveAdditions::Failure::Kind>, failure);

    QTemporaryDir directory;
    const QString root = directory.path();
    const QString settings = root + QStringLiteral("/base/KORVObinder.ini");
    const QString source = root + QStringLiteral("/library/sky.png");
    const QString other = root + QStringLiteral("/library/other.png");
    // Source and other hold the same three bytes, so only their identity tells them apart.
    QVERIFY(writeFile(settings, "login and password") && writeFile(source, "sky") && writeFile(other, "sky"));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/base/temp")));

    OutsideFiles::Additions additions;
    additions.folder = QStringLiteral("KORVObinder_outside_files");
    const QString archiveName = additions.folder + QStringLiteral("/library/sky.png");
    // The plan records the identity the source has now, before any swap.
    additions.files.append({source, archiveName, 3, source, QStringLiteral("scenes/shot.lws"),
                            Platform::Files::regularFile(source).identity});
    if (rewritten)
        additions.rewritten.append({source, archiveName, false, {}});

    // Every swap starts by removing the source, so link below can put another file at its path.
    if (swap != Swap::None)
        QVERIFY(QFile::remove(source));
    if (swap == Swap::OtherFile)
        QVERIFY(::link(QFile::encodeName(other).constData(), QFile::encodeName(source).constData()) == 0);
    if (swap == Swap::HardLinkToSettings)
        QVERIFY(::link(QFile::encodeName(settings).constData(), QFile::encodeName(source).constData()) == 0);

    const QString scratch = root + QStringLiteral("/base/temp");
    // Staging either fails, naming the kind and the source, or lays out the added name under
    // additions/ as a symbolic link to the source, as the check below expects.
    const std::optional<ArchiveAdditions::Failure> staged =
        ArchiveAdditions::stage(additions, LightwaveCopies::write, scratch);
    QCOMPARE(staged ? std::optional(staged->kind) : std::nullopt, failure);
    if (staged)
        QCOMPARE(staged->source, source);
    else
        QCOMPARE(QFileInfo(scratch + QStringLiteral("/additions/") + archiveName).symLinkTarget(), source);
    // Removing the scratch area must leave the settings file whole, its 18 bytes intact, even
    // where a hard link to it was in play.
    ArchiveAdditions::remove(scratch);
    QCOMPARE(QFile(settings).size(), qint64(18));
}

// The walk of the laid-out additions names the first file that is not the
// one judged; the rewritten copies are the program's own and never compared.
void ArchiveAdditionsTest::walkedAgainstThePlan_data()
{
    QTest::addColumn<quint64>("walkedInode");
    QTest::addColumn<bool>("rewritten");
    QTest::addColumn<QString>("named");

    // 7 matches the inode in the planned identity, so the walk finds the file judged and names
    // nothing.
    QTest::newRow("the file judged") << quint64(7) << false << QString();
    QTest::newRow("another inode") << quint64(8) << false << QStringLiteral("/library/sky.png");
    // A rewritten copy is never compared, so a differing inode still names nothing.
    QTest::newRow("a rewritten copy, another inode") << quint64(8) << true << QString();
}

void ArchiveAdditionsTest::walkedAgainstThePlan()
{
    QFETCH(quint64, walkedInode);
    QFETCH(bool, rewritten);
    QFETCH(QString, named);

    OutsideFiles::Additions additions;
    additions.folder = QStringLiteral("KORVObinder_outside_files");
    const QString archiveName = additions.folder + QStringLiteral("/library/sky.png");
    additions.files.append({QStringLiteral("/library/sky.png"), archiveName, 3, QStringLiteral("/library/sky.png"),
                            QStringLiteral("scenes/shot.lws"), Platform::Files::FileIdentity{1, 7, true}});
    if (rewritten)
        additions.rewritten.append({QStringLiteral("/library/sky.png"), archiveName, false, {}});
    // other.png is no planned addition, so the walk passes over it despite its differing inode;
    // only the entry at the added name is judged.
    const QList<Platform::Files::TreeFile> walked{
        {QStringLiteral("KORVObinder_outside_files/library/other.png"), 3, {0, 0, 1, 9}},
        {archiveName, 3, {0, 0, 1, walkedInode}}};
    // nullopt when nothing was replaced, which value_or turns into the empty text the first and
    // last rows expect.
    const std::optional<QString> replaced = ArchiveAdditions::replacedSource(additions, walked);
    QCOMPARE(replaced.value_or(QString()), named);
}

QTEST_GUILESS_MAIN(ArchiveAdditionsTest)
#include "tst_archive_additions.moc"
