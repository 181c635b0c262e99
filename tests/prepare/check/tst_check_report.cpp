/*
 * Checks that the two views of a typed CheckReport, CheckReportText's plain text and
 * CheckReportJson's object, say the same things about each finding. Helper functions build reports
 * from base(), which sets only project and scene. views compares the text exactly, while holds
 * compares just the top-level JSON keys that a row names. The after() chains list every enumerator
 * of four enumerations, every() walks them, and groupReports builds one report per kind, so
 * everyKindHasItsName can require a non-empty name distinct from all others.
 * namesComeBackFromTheJson puts one awkward string into every text field and reads it back from
 * serialized JSON.
 */
#include "prepare/check/check_report_json.h"
#include "prepare/check/check_report_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QTest>
#include <optional>

// Lets CheckReport travel in a QTest data column and through QFETCH.
Q_DECLARE_METATYPE(CheckReport)

// Each finding of the typed report in, each view's words out: the text the
// check without a window prints and the JSON a pipeline reads.
class TestCheckReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void views_data();
    void views();
    void everyKindHasItsName_data();
    void everyKindHasItsName();
    void namesComeBackFromTheJson_data();
    void namesComeBackFromTheJson();
};

namespace {

using Kind = ProjectScope::Problem::Kind;
using RenderKind = RenderProblems::Problem::Kind;
using Reason = SceneName::Reason;

// The fixed project and scene that base() puts in every report; the project keeps its trailing
// slash, and both views print it unchanged.
const QString project = QStringLiteral("/work/shot/");
const QString scene = QStringLiteral("shot.lws");
// The text view's opening for base(): the project line, the scene line, then a blank line.
const QString head = QStringLiteral("Project: /work/shot/\nScene: shot.lws\n\n");
// The closing line of the text when there are findings and no refusal; a refused report ends with
// the refusal instead, and a report with only absent tiles ends with the nothing-to-report line.
const QString findingsLine =
    QStringLiteral("The window would ask about or tell of the findings above before packing.\n");

// Only project and scene are set, and everything else stays at its default, which the views call
// ready, with empty lists and zero totals.
CheckReport base()
{
    CheckReport report;
    report.projectDirectory = project;
    report.sceneName = scene;
    return report;
}

// A report refused with the fixed title; the refusal's folder is the project path, and its entries
// default to none.
CheckReport refused(CheckReport::Refusal kind, const QString &text, const QList<ProjectScope::Problem> &entries = {})
{
    CheckReport report = base();
    report.refused =
        CheckReport::Refused{kind, QStringLiteral("Error: not a valid Lightwave project!"), text, project, entries};
    return report;
}

CheckReport renamed(const QList<SceneName::Rename> &renames)
{
    CheckReport report = base();
    report.renames = renames;
    return report;
}

// Entries are named from prefix, index and .png, each named in scenes/shot.lws, readable and with
// no reason. total is set apart from shown, so a total above it brings the text's "and N more"
// line. For example findings(1, 1, "tex/wood.10") gives the single entry tex/wood.100.png.
MissingFiles::Findings findings(qsizetype shown, qint64 total, const QString &prefix = QStringLiteral("images/"))
{
    MissingFiles::Findings result;
    for (qsizetype index = 0; index < shown; ++index)
        result.first.append(
            {prefix + QString::number(index) + QStringLiteral(".png"), QStringLiteral("scenes/shot.lws"), false, {}});
    result.total = total;
    return result;
}

CheckReport missing(const MissingFiles::Findings &files)
{
    CheckReport report = base();
    report.found.missing = files;
    return report;
}

// Adds a fixed summary line, which the text prints after the problems and a blank line, and which
// the JSON gives as renderSettings.
CheckReport render(const QList<RenderProblems::Problem> &problems)
{
    CheckReport report = base();
    report.found.render = problems;
    report.found.renderSummary = {QStringLiteral("Frames: 1 to 60, step 1 (60 frames) at 30 frames per second")};
    return report;
}

// One copied outside file of 3 * 1024 * 1024 = 3145728 bytes, shown as 3.00 MB in the text and as
// 3145728 in the JSON's size and totalSize, plus one rewritten file.
CheckReport outside()
{
    CheckReport report = base();
    report.outside.folder = QStringLiteral("KORVObinder_outside_files");
    OutsideFiles::AddedFile file;
    file.source = QStringLiteral("/library/wood.png");
    file.archiveName = QStringLiteral("KORVObinder_outside_files/library/wood.png");
    file.size = 3 * 1024 * 1024;
    file.written = QStringLiteral("/library/wood.png");
    file.namedIn = QStringLiteral("objects/crate.lwo");
    report.outside.files.append(file);
    OutsideFiles::RewrittenFile copy;
    copy.source = QStringLiteral("/work/shot/objects/crate.lwo");
    copy.archiveName = QStringLiteral("objects/crate.lwo");
    report.outside.rewritten.append(copy);
    return report;
}

// Every key of `expected` is in `actual` with that value.
bool holds(const QJsonObject &actual, const QJsonObject &expected)
{
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
        if (actual.value(it.key()) != it.value()) {
            qWarning().noquote() << it.key() << QJsonDocument(QJsonObject{{it.key(), actual.value(it.key())}}).toJson();
            return false;
        }
    }
    return true;
}

// Text that does not parse gives an empty object, which views rejects before holds could pass it
// for lack of keys.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace

void TestCheckReport::views_data()
{
    QTest::addColumn<CheckReport>("report");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QJsonObject>("json");

    // Every top-level key is shown: null for refused and renamed, and empty lists and zero totals
    // elsewhere.
    QTest::newRow("nothing to report")
        << base() << head + QStringLiteral("Nothing to report: the project would be packed as it is.\n")
        << json(R"({"project": "/work/shot/", "scene": "shot.lws", "verdict": "ready", "refused": null,
                    "renamed": null, "missing": {"total": 0, "files": []}, "render": [], "renderSettings": [],
                    "tiles": {"total": 0, "files": []},
                    "outside": {"folder": "", "totalSize": 0, "files": [], "rewritten": []}})");

    CheckReport notThere = refused(CheckReport::Refusal::Folder, QStringLiteral("The project directory /work/shot is "
                                                                                "not there, or cannot be read."));
    // With the scene cleared, the text drops the Scene line but keeps the blank line after it, and
    // the JSON gives an empty scene.
    notThere.sceneName.clear();
    QTest::newRow("a folder that is not there")
        << notThere
        << QStringLiteral("Project: /work/shot/\n\nThe project would be refused:\nError: not a valid Lightwave "
                          "project!\nThe project directory /work/shot is not there, or cannot be read.\n")
        << json(R"({"scene": "", "verdict": "refused", "refused": {"kind": "folder",
                    "title": "Error: not a valid Lightwave project!",
                    "text": "The project directory /work/shot is not there, or cannot be read.",
                    "folder": "/work/shot/", "entries": []}})");

    // Only ReachedAgain fills folder and firstPath. The expected entries of the other kinds carry
    // path and kind alone, so the JSON must leave out their empty fields. The text shows the
    // refusal's text, not the entries.
    const QList<ProjectScope::Problem> links{
        {QStringLiteral("images/old"), Kind::PointsNowhere, {}, {}},
        {QStringLiteral("b/again"), Kind::ReachedAgain, QStringLiteral("/work/shot/a"), QStringLiteral("a")},
        {QStringLiteral("images/settings"), Kind::ProgramFile, {}, {}}};
    QTest::newRow("links the archive cannot take in")
        << refused(CheckReport::Refusal::Links, QStringLiteral("Some links..."), links)
        << head +
               QStringLiteral("The project would be refused:\nError: not a valid Lightwave project!\nSome links...\n")
        << json(R"({"verdict": "refused", "refused": {"kind": "links", "title": "Error: not a valid Lightwave project!",
                    "text": "Some links...", "folder": "/work/shot/", "entries": [
                        {"path": "images/old", "kind": "pointsNowhere"},
                        {"path": "b/again", "kind": "reachedAgain", "folder": "/work/shot/a", "firstPath": "a"},
                        {"path": "images/settings", "kind": "programFile"}]}})");

    const QList<ProjectScope::Problem> odd{{QStringLiteral("cache/fifo"), Kind::Pipe, {}, {}},
                                           {QStringLiteral("cache/socket"), Kind::Socket, {}, {}},
                                           {QStringLiteral("dev/null"), Kind::Device, {}, {}},
                                           {QStringLiteral("bad\uFFFDname"), Kind::NameNotUtf8, {}, {}}};
    QTest::newRow("entries that are no files")
        << refused(CheckReport::Refusal::Entries, QStringLiteral("Some entries..."), odd)
        << head +
               QStringLiteral("The project would be refused:\nError: not a valid Lightwave project!\nSome entries...\n")
        << json(
               R"({"verdict": "refused", "refused": {"kind": "entries", "title": "Error: not a valid Lightwave project!",
                    "text": "Some entries...", "folder": "/work/shot/", "entries": [
                        {"path": "cache/fifo", "kind": "pipe"}, {"path": "cache/socket", "kind": "socket"},
                        {"path": "dev/null", "kind": "device"}, {"path": "bad\ufffdname", "kind": "nameNotUtf8"}]}})");

    // Two steps are applied one after the other. The text has one block per step, while the JSON's
    // from is the first step's from and its to is the last step's to, here my shot.v2.lws to
    // my_shot_v2.lws.
    QTest::newRow("blanks, then dots")
        << renamed({{QStringLiteral("my shot.v2.lws"), QStringLiteral("my_shot.v2.lws"), Reason::Blanks},
                    {QStringLiteral("my_shot.v2.lws"), QStringLiteral("my_shot_v2.lws"), Reason::ExtraDots}})
        << head +
               QStringLiteral("Error: unauthorized space(s) in scene name\n"
                              "   'my shot.v2.lws' would be renamed to 'my_shot.v2.lws'\n\n"
                              "Error: extra dots in scene name\n"
                              "   'my_shot.v2.lws' would be renamed to 'my_shot_v2.lws'\n\n") +
               findingsLine
        << json(R"({"verdict": "findings", "renamed": {"from": "my shot.v2.lws", "to": "my_shot_v2.lws", "steps": [
                        {"from": "my shot.v2.lws", "to": "my_shot.v2.lws", "why": "blanks"},
                        {"from": "my_shot.v2.lws", "to": "my_shot_v2.lws", "why": "extraDots"}]}})");

    // The application-text step is printed without the Error: prefix that the other reasons get.
    QTest::newRow("too long, and an application's own text")
        << renamed({{QStringLiteral("a (gathered).lws"), QStringLiteral("a.lws"), Reason::ApplicationText},
                    {QStringLiteral("a.lws"), QStringLiteral("b.lws"), Reason::TooLong}})
        << head +
               QStringLiteral("Text its application adds removed from the scene name\n"
                              "   'a (gathered).lws' would be renamed to 'a.lws'\n\n"
                              "Error: name too long\n"
                              "   'a.lws' would be renamed to 'b.lws'\n\n") +
               findingsLine
        << json(R"({"verdict": "findings", "renamed": {"from": "a (gathered).lws", "to": "b.lws", "steps": [
                        {"from": "a (gathered).lws", "to": "a.lws", "why": "applicationText"},
                        {"from": "a.lws", "to": "b.lws", "why": "tooLong"}]}})");

    QTest::newRow("one missing file")
        << missing(findings(1, 1))
        << head + QStringLiteral("Missing files\n   images/0.png (named in scenes/shot.lws)\n\n") + findingsLine
        << json(R"({"verdict": "findings", "missing": {"total": 1,
                    "files": [{"name": "images/0.png", "namedIn": "scenes/shot.lws"}]}})");

    // Builds the ten lines and entries that findings(10, 1000000) yields; the text then counts
    // 1000000 - 10 = 999990 more. The JSON for this row is built as an object because its array
    // comes from this loop.
    QString moreLines;
    QJsonArray tenFiles;
    for (int index = 0; index < 10; ++index) {
        moreLines += QStringLiteral("   images/%1.png (named in scenes/shot.lws)\n").arg(index);
        tenFiles.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("images/%1.png").arg(index)},
                                    {QStringLiteral("namedIn"), QStringLiteral("scenes/shot.lws")}});
    }
    QTest::newRow("a million missing, ten shown")
        << missing(findings(10, 1000000))
        << head + QStringLiteral("Missing files\n") + moreLines + QStringLiteral("   and 999990 more\n\n") +
               findingsLine
        << QJsonObject{{QStringLiteral("missing"),
                        QJsonObject{{QStringLiteral("total"), 1000000}, {QStringLiteral("files"), tenFiles}}}};

    // Marked unreadable with a reason: the text shows (cannot be read) instead of the file that
    // names it, and the JSON adds unreadable and reason to the entry.
    MissingFiles::Findings unreadable;
    unreadable.first.append({QStringLiteral("objects/broken.lwo"), QStringLiteral("scenes/shot.lws"), true,
                             QStringLiteral("it is not a LightWave object")});
    unreadable.total = 1;
    QTest::newRow("an object that cannot be read")
        << missing(unreadable)
        << head + QStringLiteral("Missing files\n   objects/broken.lwo (cannot be read)\n\n") + findingsLine
        << json(R"({"missing": {"total": 1, "files": [{"name": "objects/broken.lwo", "namedIn": "scenes/shot.lws",
                    "unreadable": true, "reason": "it is not a LightWave object"}]}})");

    QTest::newRow("a file outside the project")
        << outside()
        << head +
               QStringLiteral("Files outside the project\n"
                              "These files lie outside the project directory, so the farm will not find them:\n"
                              "/library/wood.png (named in objects/crate.lwo)\n"
                              "Total size: 3.00 MB\n"
                              "Copies of files outside the project added to the archive:\n"
                              "   /library/wood.png as KORVObinder_outside_files/library/wood.png\n"
                              "Rewritten in the archive to name them there:\n"
                              "   objects/crate.lwo\n\n") +
               findingsLine
        << json(R"({"verdict": "findings", "outside": {"folder": "KORVObinder_outside_files", "totalSize": 3145728,
                    "files": [{"file": "/library/wood.png",
                               "archiveName": "KORVObinder_outside_files/library/wood.png",
                               "name": "/library/wood.png", "namedIn": "objects/crate.lwo", "size": 3145728}],
                    "rewritten": [{"file": "/work/shot/objects/crate.lwo", "archiveName": "objects/crate.lwo"}]}})");

    // Designated initializers set only the fields that each kind reports; the first problem gives
    // its kind alone.
    const QList<RenderProblems::Problem> problems{
        {RenderKind::NothingSaved},
        {.kind = RenderKind::LastBeforeFirst, .firstFrame = 10, .lastFrame = 5},
        {.kind = RenderKind::StepBelowOne, .frameStep = 0},
        {.kind = RenderKind::ArbitraryEmpty, .arbitrary = QStringLiteral("x-y")},
        {.kind = RenderKind::NoCamera, .currentCamera = 3, .cameras = 2}};
    QTest::newRow("every render problem")
        << render(problems)
        << head +
               QStringLiteral(
                   "Render settings\n"
                   "Nothing is saved: the scene saves no RGB images, no alpha images and no animation, and uses no "
                   "image filter that could save them.\n"
                   "No frame to render: the last frame (5) comes before the first (10).\n"
                   "No frame to render: the frame step is 0.\n"
                   "No frame to render: the arbitrary range \"x-y\" names no frame.\n"
                   "No camera renders: the scene renders camera number 3 (counted from 0), but it has 2 cameras.\n\n"
                   "Frames: 1 to 60, step 1 (60 frames) at 30 frames per second\n\n") +
               findingsLine
        << json(R"({"verdict": "findings", "render": [{"kind": "nothingSaved"},
                    {"kind": "lastBeforeFirst", "firstFrame": 10, "lastFrame": 5},
                    {"kind": "stepBelowOne", "frameStep": 0}, {"kind": "arbitraryEmpty", "arbitrary": "x-y"},
                    {"kind": "noCamera", "currentCamera": 3, "cameras": 2}],
                    "renderSettings": ["Frames: 1 to 60, step 1 (60 frames) at 30 frames per second"]})");

    // Only the log names absent tiles: the window tells nothing of them before packing.
    CheckReport tiles = base();
    // The tile listing is printed, yet the verdict stays ready and the text ends with the
    // nothing-to-report line rather than findingsLine.
    tiles.found.absentTiles = findings(1, 1, QStringLiteral("tex/wood.10"));
    QTest::newRow("absent tiles alone")
        << tiles
        << head + QStringLiteral("Tiles of UDIM sets that are not there (LightWave renders them black):\n"
                                 "   tex/wood.100.png (named in scenes/shot.lws)\n\n"
                                 "Nothing to report: the project would be packed as it is.\n")
        << json(R"({"verdict": "ready", "tiles": {"total": 1,
                    "files": [{"name": "tex/wood.100.png", "namedIn": "scenes/shot.lws"}]}})");

    // Findings come first in the text, then the refusal takes the closing line's place, and the
    // verdict becomes refused.
    CheckReport after = outside();
    after.found.missing = findings(1, 1);
    after.refused =
        CheckReport::Refused{CheckReport::Refusal::Entries, QStringLiteral("T"), QStringLiteral("X"), project, {}};
    QTest::newRow("findings, then refused for its entries")
        << after
        << head + QStringLiteral("Files outside the project\n"
                                 "These files lie outside the project directory, so the farm will not find them:\n"
                                 "/library/wood.png (named in objects/crate.lwo)\n"
                                 "Total size: 3.00 MB\n"
                                 "Copies of files outside the project added to the archive:\n"
                                 "   /library/wood.png as KORVObinder_outside_files/library/wood.png\n"
                                 "Rewritten in the archive to name them there:\n"
                                 "   objects/crate.lwo\n\n"
                                 "Missing files\n   images/0.png (named in scenes/shot.lws)\n\n"
                                 "The project would be refused:\nT\nX\n")
        << json(R"({"verdict": "refused", "refused": {"kind": "entries", "title": "T", "text": "X",
                    "folder": "/work/shot/", "entries": []}, "missing": {"total": 1,
                    "files": [{"name": "images/0.png", "namedIn": "scenes/shot.lws"}]}})");
}

void TestCheckReport::views()
{
    QFETCH(CheckReport, report);
    QFETCH(QString, text);
    QFETCH(QJsonObject, json);

    // The C locale fixes the number format, so 3.00 MB reads the same wherever the test runs.
    QCOMPARE(CheckReportText::text(report, QLocale::c()), text);
    // An empty expectation would let holds pass with nothing to compare, so a literal that failed
    // to parse is caught here.
    QVERIFY(!json.isEmpty());
    QVERIFY(holds(CheckReportJson::object(report), json));
}

// A new kind that the JSON has no name for would print an empty text or crash.
namespace {

// Every enumerator of each kind, in order. Each switch has no default, so a
// kind added to an enumeration, first, last or between, stops the build here
// (-Wswitch) until it is listed.
std::optional<Kind> after(Kind kind)
{
    switch (kind) {
    case Kind::PointsNowhere:
        return Kind::Loop;
    case Kind::Loop:
        return Kind::IntoBaseDirectory;
    case Kind::IntoBaseDirectory:
        return Kind::ProgramFile;
    case Kind::ProgramFile:
        return Kind::SettingsCopy;
    case Kind::SettingsCopy:
        return Kind::ReachedAgain;
    case Kind::ReachedAgain:
        return Kind::Pipe;
    case Kind::Pipe:
        return Kind::Socket;
    case Kind::Socket:
        return Kind::Device;
    case Kind::Device:
        return Kind::NameNotUtf8;
    case Kind::NameNotUtf8:
        return Kind::SystemFile;
    case Kind::SystemFile:
        return Kind::Unreadable;
    case Kind::Unreadable:
        return Kind::UnreadableFolder;
    case Kind::UnreadableFolder:
        return std::nullopt;
    }
    // Reached only for a value outside the listed enumerators, which ends the chain.
    return std::nullopt;
}

std::optional<CheckReport::Refusal> after(CheckReport::Refusal kind)
{
    using Refusal = CheckReport::Refusal;
    switch (kind) {
    case Refusal::Folder:
        return Refusal::Placement;
    case Refusal::Placement:
        return Refusal::Layout;
    case Refusal::Layout:
        return Refusal::SceneCount;
    case Refusal::SceneCount:
        return Refusal::Links;
    case Refusal::Links:
        return Refusal::Rename;
    case Refusal::Rename:
        return Refusal::Requirements;
    case Refusal::Requirements:
        return Refusal::Entries;
    case Refusal::Entries:
        return Refusal::AnotherPreparation;
    case Refusal::AnotherPreparation:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<RenderKind> after(RenderKind kind)
{
    switch (kind) {
    case RenderKind::NothingSaved:
        return RenderKind::LastBeforeFirst;
    case RenderKind::LastBeforeFirst:
        return RenderKind::StepBelowOne;
    case RenderKind::StepBelowOne:
        return RenderKind::ArbitraryEmpty;
    case RenderKind::ArbitraryEmpty:
        return RenderKind::NoCamera;
    case RenderKind::NoCamera:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Reason> after(Reason reason)
{
    switch (reason) {
    case Reason::ApplicationText:
        return Reason::Blanks;
    case Reason::Blanks:
        return Reason::ExtraDots;
    case Reason::ExtraDots:
        return Reason::TooLong;
    case Reason::TooLong:
        return std::nullopt;
    }
    return std::nullopt;
}

// Walks after() from first until it returns nothing, so starting at the first enumerator lists
// them all; every(Reason::ApplicationText) gives ApplicationText, Blanks, ExtraDots and TooLong.
template <typename Enum>
QList<Enum> every(Enum first)
{
    QList<Enum> kinds;
    for (std::optional<Enum> kind = first; kind; kind = after(*kind))
        kinds.append(*kind);
    return kinds;
}

// One report for each kind of a group: an entry, a refusal, a render problem, a rename.
QList<CheckReport> groupReports(const QString &group)
{
    QList<CheckReport> reports;
    if (group == u"entry") {
        for (const Kind kind : every(Kind::PointsNowhere)) {
            // Each entry kind goes into an Entries refusal as its one problem, at path e.
            reports.append(
                refused(CheckReport::Refusal::Entries, QStringLiteral("x"), {{QStringLiteral("e"), kind, {}, {}}}));
        }
    } else if (group == u"refusal") {
        for (const CheckReport::Refusal kind : every(CheckReport::Refusal::Folder))
            reports.append(refused(kind, QStringLiteral("x")));
    } else if (group == u"render") {
        // Each render report holds one problem with only its kind set.
        for (const RenderKind kind : every(RenderKind::NothingSaved))
            reports.append(render({{kind}}));
    } else {
        // Reached for rename and for any other group name.
        for (const Reason reason : every(Reason::ApplicationText))
            reports.append(renamed({{QStringLiteral("a"), QStringLiteral("b"), reason}}));
    }
    return reports;
}

// Where each group's name sits in the JSON, as slash-separated steps; a step made of digits
// indexes an array.
const QMap<QString, QString> namePaths{{QStringLiteral("entry"), QStringLiteral("refused/entries/0/kind")},
                                       {QStringLiteral("refusal"), QStringLiteral("refused/kind")},
                                       {QStringLiteral("render"), QStringLiteral("render/0/kind")},
                                       {QStringLiteral("rename"), QStringLiteral("renamed/steps/0/why")}};

// Follows path from the root object. A key or index that is not there yields an undefined value,
// whose toString is empty and fails the test's non-empty check.
QString jsonName(const CheckReport &report, const QString &path)
{
    QJsonValue value = CheckReportJson::object(report);
    for (const QString &step : path.split(u'/')) {
        bool isIndex = false;
        const int index = step.toInt(&isIndex);
        value = isIndex ? value.toArray().at(index) : value.toObject().value(step);
    }
    return value.toString();
}

} // namespace

void TestCheckReport::everyKindHasItsName_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("index");
    // The text names render problems and renames by their kind; an entry's or a
    // refusal's kind shows in the JSON alone (the text gives the box's words).
    QTest::addColumn<bool>("textByKind");

    // One row per enumerator, named after group and index, such as render 2. Counts come from
    // groupReports, so an enumerator added to an after() chain brings its own row.
    for (const QString &group : namePaths.keys()) {
        const qsizetype count = groupReports(group).size();
        for (int index = 0; index < count; ++index) {
            QTest::addRow("%s %d", qPrintable(group), index)
                << group << index << (group == u"render" || group == u"rename");
        }
    }
}

void TestCheckReport::everyKindHasItsName()
{
    QFETCH(QString, group);
    QFETCH(int, index);
    QFETCH(bool, textByKind);

    const QList<CheckReport> reports = groupReports(group);
    const QString path = namePaths.value(group);
    const QString name = jsonName(reports.at(index), path);
    QVERIFY(!name.isEmpty());
    const QString text = CheckReportText::text(reports.at(index), QLocale::c());
    QVERIFY(!text.isEmpty());
    // Each kind's JSON name must differ from every other kind's name in the group; the text must
    // differ too only where textByKind is set.
    for (qsizetype other = 0; other < reports.size(); ++other) {
        if (other == index)
            continue;
        QVERIFY2(jsonName(reports.at(other), path) != name, qPrintable(name));
        if (textByKind)
            QVERIFY2(CheckReportText::text(reports.at(other), QLocale::c()) != text, qPrintable(text));
    }
}

// Strings that need escaping in JSON or that strain decoding, plus the empty string.
void TestCheckReport::namesComeBackFromTheJson_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("a newline") << QStringLiteral("images/two\nlines.png");
    QTest::newRow("quotes and backslashes") << QStringLiteral("C:\\maps\\\"wood\".png");
    QTest::newRow("control characters") << QStringLiteral("a\u0001b\u001Fc\td.png");
    QTest::newRow("a leading dash and an emoji") << QStringLiteral("-\U0001F600.png");
    // QFile::decodeName gives whatever the system makes of these bytes, so the name tested depends
    // on the platform's file name decoding.
    QTest::newRow("bytes that are no UTF-8, as the system decodes them") << QFile::decodeName("bad\xff\xfe.png");
    QTest::newRow("a character outside the basic plane, decomposed") << QStringLiteral("\U0001D11Ee\u0301.png");
    QTest::newRow("empty") << QString();
}

void TestCheckReport::namesComeBackFromTheJson()
{
    QFETCH(QString, name);

    // findings(0, 1) leaves no entries but a total of one, and the entry appended next carries the
    // name in every text field.
    CheckReport report = missing(findings(0, 1));
    // The project path wraps the name, so it is compared with its own value rather than with the
    // bare name.
    report.projectDirectory = QStringLiteral("/work/") + name + u'/';
    report.sceneName = name;
    report.found.missing.first.append({name, name, true, name});
    report.found.render.append({.kind = RenderKind::ArbitraryEmpty, .arbitrary = name});
    report.renames.append({name, name, Reason::Blanks});
    // Every text of the refusal and of its single ReachedAgain entry is the name.
    report.refused =
        CheckReport::Refused{CheckReport::Refusal::Links, name, name, name, {{name, Kind::ReachedAgain, name, name}}};

    QJsonParseError error;
    // The object is serialized to bytes and parsed again, so escaping and decoding are both
    // exercised, not just the object in memory.
    const QJsonObject read =
        QJsonDocument::fromJson(QJsonDocument(CheckReportJson::object(report)).toJson(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Compared as values: a key that is not there reads as an empty text too.
    const QJsonValue expected(name);
    QCOMPARE(read.value(QStringLiteral("project")), QJsonValue(report.projectDirectory));
    QCOMPARE(read.value(QStringLiteral("scene")), expected);
    // QJsonValue's subscripts yield undefined for a missing key or index, so an absent part fails
    // the comparison rather than crashing.
    const QJsonObject file = read[u"missing"][u"files"][0].toObject();
    for (const char *key : {"name", "namedIn", "reason"})
        QCOMPARE(file.value(QLatin1String(key)), expected);
    QCOMPARE(read[u"render"][0][u"arbitrary"], expected);
    QCOMPARE(read[u"renamed"][u"from"], expected);
    const QJsonObject refused = read.value(QStringLiteral("refused")).toObject();
    for (const char *key : {"title", "text", "folder"})
        QCOMPARE(refused.value(QLatin1String(key)), expected);
    const QJsonObject entry = refused[u"entries"][0].toObject();
    for (const char *key : {"path", "folder", "firstPath"})
        QCOMPARE(entry.value(QLatin1String(key)), expected);
    // The text view must carry the name as well.
    QVERIFY(CheckReportText::text(report, QLocale::c()).contains(name));
}

QTEST_GUILESS_MAIN(TestCheckReport)
#include "tst_check_report.moc"
