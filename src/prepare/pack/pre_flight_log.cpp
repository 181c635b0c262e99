/*
 * Builds the pre-flight part of the log from what the user went on with. Each block appears only
 * when it has content: additions when there are any, missing files when their total is above zero,
 * render problems when there are some.
 */
#include "pre_flight_log.h"

#include "prepare/plan/files_questions.h"
#include "prepare/plan/missing_files.h"
#include "prepare/plan/missing_files_messages.h"
#include "prepare/plan/render_messages.h"
#include "prepare/plan/render_question.h"

namespace Text = MissingFilesMessages;

namespace PreFlightLog {

QStringList lines(const PreFlight::Result &result)
{
    const PreFlightFindings &accepted = result.findings;
    // What the archive receives from outside the project, which the user agreed to.
    QStringList lines;
    if (!result.additions.isEmpty())
        lines = MissingFiles::additionLines(result.additions);
    // Missing-files block: its title, the listed files, then an empty line.
    if (accepted.missing.total > 0)
        lines +=
            QStringList{Text::title.toString()} + MissingFiles::listLines(accepted.missing) + QStringList{QString()};
    if (!accepted.render.isEmpty()) {
        lines += QStringList{RenderMessages::title.toString()} +
                 RenderQuestion::lines(accepted.render, accepted.renderSummary) + QStringList{QString()};
    }
    return lines;
}

QStringList fileLines(const PreFlight::Result &result)
{
    const PreFlightFindings &accepted = result.findings;
    QStringList reasons;
    // Reasons come only from the files in missing.first that are marked unreadable, not from every
    // missing file counted in the total.
    for (const MissingFile &file : accepted.missing.first) {
        if (file.unreadable)
            reasons.append(Text::whyUnreadable(file.path, file.reason));
    }
    QStringList lines;
    if (!reasons.isEmpty())
        lines = QStringList{Text::unreadableHead.toString()} + reasons + QStringList{QString()};
    if (accepted.absentTiles.total > 0) {
        // Absent tiles are listed with an indent of three spaces below their heading.
        lines += QStringList{Text::absentTilesHead.toString()} + MissingFiles::listLines(accepted.absentTiles, u"   ") +
                 QStringList{QString()};
    }
    return lines;
}

} // namespace PreFlightLog
