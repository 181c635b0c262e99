#include "check_report_text.h"

#include "check_messages.h"
#include "check_report_messages.h"
#include "prepare/plan/files_questions.h"
#include "prepare/plan/missing_files.h"
#include "prepare/plan/missing_files_messages.h"
#include "prepare/plan/outside_files_messages.h"
#include "prepare/plan/render_messages.h"
#include "prepare/plan/render_question.h"

#include <QStringList>

namespace Text = CheckReportMessages;

namespace CheckReportText {

namespace {

QString renameTitle(SceneName::Reason reason)
{
    switch (reason) {
    case SceneName::Reason::ApplicationText:
        return Text::applicationTextRemoved.toString();
    case SceneName::Reason::Blanks:
        return CheckMessages::spacesReplaced.title.toString();
    case SceneName::Reason::ExtraDots:
        return CheckMessages::extraDotsReplaced.title.toString();
    case SceneName::Reason::TooLong:
        return CheckMessages::nameTooLongTitle.toString();
    }
    return {};
}

// Each part a block of lines; the blocks apart by an empty line.
void addBlock(QStringList &lines, const QStringList &block)
{
    if (!lines.isEmpty())
        lines.append(QString());
    lines += block;
}

} // namespace

QString text(const CheckReport &report, const QLocale &locale)
{
    QStringList lines{Text::project(report.projectDirectory)};
    if (!report.sceneName.isEmpty())
        lines.append(Text::scene(report.sceneName));
    for (const SceneName::Rename &rename : report.renames) {
        addBlock(lines, {renameTitle(rename.reason), Text::renamed(rename.from, rename.to)});
    }
    if (!report.outside.isEmpty()) {
        QStringList block = QStringList{OutsideFilesMessages::title.toString()} +
                            MissingFiles::outsideFilesLines(report.outside, locale) +
                            MissingFiles::additionLines(report.outside);
        block.removeLast();
        addBlock(lines, block);
    }
    const PreFlightFindings &found = report.found;
    if (found.missing.total > 0) {
        addBlock(lines,
                 QStringList{MissingFilesMessages::title.toString()} + MissingFiles::listLines(found.missing, u"   "));
    }
    if (!found.render.isEmpty()) {
        addBlock(lines, QStringList{RenderMessages::title.toString()} +
                            RenderQuestion::lines(found.render, found.renderSummary));
    }
    if (found.absentTiles.total > 0) {
        addBlock(lines, QStringList{MissingFilesMessages::absentTilesHead.toString()} +
                            MissingFiles::listLines(found.absentTiles, u"   "));
    }
    switch (report.verdict()) {
    case CheckReport::Verdict::Ready:
        addBlock(lines, {Text::ready.toString()});
        break;
    case CheckReport::Verdict::Findings:
        addBlock(lines, {Text::findings.toString()});
        break;
    case CheckReport::Verdict::Refused:
        addBlock(lines, {Text::refused.toString(), report.refused->title, report.refused->text});
        break;
    }
    return lines.join(u'\n') + u'\n';
}

} // namespace CheckReportText
