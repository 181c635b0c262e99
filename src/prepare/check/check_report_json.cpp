#include "check_report_json.h"

#include <QJsonArray>
#include <array>

namespace CheckReportJson {

namespace {

using Kind = ProjectScope::Problem::Kind;
using ProblemKind = RenderProblems::Problem::Kind;

// By enumerator; the names a reader of the JSON matches.
constexpr std::array<QStringView, 3> verdicts{u"ready", u"findings", u"refused"};
constexpr std::array<QStringView, 9> refusals{u"folder", u"placement",    u"layout",  u"sceneCount",        u"links",
                                              u"rename", u"requirements", u"entries", u"anotherPreparation"};
constexpr std::array<QStringView, 13> entryKinds{
    u"pointsNowhere", u"loop",   u"intoBaseDirectory", u"programFile", u"settingsCopy", u"reachedAgain",    u"pipe",
    u"socket",        u"device", u"nameNotUtf8",       u"systemFile",  u"unreadable",   u"unreadableFolder"};
constexpr std::array<QStringView, 4> renameReasons{u"applicationText", u"blanks", u"extraDots", u"tooLong"};
constexpr std::array<QStringView, 5> renderKinds{u"nothingSaved", u"lastBeforeFirst", u"stepBelowOne",
                                                 u"arbitraryEmpty", u"noCamera"};

template <std::size_t N, typename Enum>
QString name(const std::array<QStringView, N> &names, Enum value)
{
    return names.at(std::size_t(value)).toString();
}

QJsonValue refused(const CheckReport &report)
{
    if (!report.refused)
        return QJsonValue::Null;
    const CheckReport::Refused &refusal = *report.refused;
    QJsonArray entries;
    for (const ProjectScope::Problem &entry : refusal.entries) {
        QJsonObject item{{QStringLiteral("path"), entry.path}, {QStringLiteral("kind"), name(entryKinds, entry.kind)}};
        if (entry.kind == Kind::ReachedAgain) {
            item.insert(QStringLiteral("folder"), entry.folder);
            item.insert(QStringLiteral("firstPath"), entry.firstPath);
        }
        entries.append(item);
    }
    return QJsonObject{{QStringLiteral("kind"), name(refusals, refusal.kind)},
                       {QStringLiteral("title"), refusal.title},
                       {QStringLiteral("text"), refusal.text},
                       {QStringLiteral("folder"), refusal.folder},
                       {QStringLiteral("entries"), entries}};
}

QJsonValue renamed(const CheckReport &report)
{
    if (report.renames.isEmpty())
        return QJsonValue::Null;
    QJsonArray steps;
    for (const SceneName::Rename &rename : report.renames) {
        steps.append(QJsonObject{{QStringLiteral("from"), rename.from},
                                 {QStringLiteral("to"), rename.to},
                                 {QStringLiteral("why"), name(renameReasons, rename.reason)}});
    }
    return QJsonObject{{QStringLiteral("from"), report.renames.constFirst().from},
                       {QStringLiteral("to"), report.renames.constLast().to},
                       {QStringLiteral("steps"), steps}};
}

QJsonObject files(const MissingFiles::Findings &findings)
{
    QJsonArray shown;
    for (const MissingFile &file : findings.first) {
        QJsonObject item{{QStringLiteral("name"), file.path}, {QStringLiteral("namedIn"), file.namedIn}};
        if (file.unreadable) {
            item.insert(QStringLiteral("unreadable"), true);
            item.insert(QStringLiteral("reason"), file.reason);
        }
        shown.append(item);
    }
    return QJsonObject{{QStringLiteral("total"), findings.total}, {QStringLiteral("files"), shown}};
}

QJsonObject outside(const OutsideFiles::Additions &additions)
{
    QJsonArray added;
    for (const OutsideFiles::AddedFile &file : additions.files) {
        added.append(QJsonObject{{QStringLiteral("file"), file.source},
                                 {QStringLiteral("archiveName"), file.archiveName},
                                 {QStringLiteral("name"), file.written},
                                 {QStringLiteral("namedIn"), file.namedIn},
                                 {QStringLiteral("size"), file.size}});
    }
    QJsonArray rewritten;
    for (const OutsideFiles::RewrittenFile &file : additions.rewritten)
        rewritten.append(
            QJsonObject{{QStringLiteral("file"), file.source}, {QStringLiteral("archiveName"), file.archiveName}});
    return QJsonObject{{QStringLiteral("folder"), additions.folder},
                       {QStringLiteral("totalSize"), additions.totalSize()},
                       {QStringLiteral("files"), added},
                       {QStringLiteral("rewritten"), rewritten}};
}

QJsonObject renderProblem(const RenderProblems::Problem &problem)
{
    QJsonObject item{{QStringLiteral("kind"), name(renderKinds, problem.kind)}};
    switch (problem.kind) {
    case ProblemKind::NothingSaved:
        break;
    case ProblemKind::LastBeforeFirst:
        item.insert(QStringLiteral("firstFrame"), problem.firstFrame);
        item.insert(QStringLiteral("lastFrame"), problem.lastFrame);
        break;
    case ProblemKind::StepBelowOne:
        item.insert(QStringLiteral("frameStep"), problem.frameStep);
        break;
    case ProblemKind::ArbitraryEmpty:
        item.insert(QStringLiteral("arbitrary"), problem.arbitrary);
        break;
    case ProblemKind::NoCamera:
        item.insert(QStringLiteral("currentCamera"), problem.currentCamera);
        item.insert(QStringLiteral("cameras"), qint64(problem.cameras));
        break;
    }
    return item;
}

} // namespace

QJsonObject object(const CheckReport &report)
{
    QJsonArray render;
    for (const RenderProblems::Problem &problem : report.found.render)
        render.append(renderProblem(problem));
    return QJsonObject{{QStringLiteral("project"), report.projectDirectory},
                       {QStringLiteral("scene"), report.sceneName},
                       {QStringLiteral("verdict"), name(verdicts, report.verdict())},
                       {QStringLiteral("refused"), refused(report)},
                       {QStringLiteral("renamed"), renamed(report)},
                       {QStringLiteral("missing"), files(report.found.missing)},
                       {QStringLiteral("outside"), outside(report.outside)},
                       {QStringLiteral("render"), render},
                       {QStringLiteral("renderSettings"), QJsonArray::fromStringList(report.found.renderSummary)},
                       {QStringLiteral("tiles"), files(report.found.absentTiles)}};
}

} // namespace CheckReportJson
