/*
 * Puts the plan of the missing-files check to the user and turns parts of it into text for the
 * boxes and the log. confirm plans with copies added, asks about outside files only when that plan
 * found some, and on No plans again without copies from the same facts, so the missing-files
 * question matches the answer just given. Every file name passes through ListedLines before it is
 * shown.
 */
#include "files_questions.h"

#include "base/boxes.h"
#include "base/session.h"
#include "listed_lines.h"
#include "missing_files_messages.h"
#include "outside_files_messages.h"
#include "platform/window_system.h"

#include <QLocale>

namespace Text = MissingFilesMessages;

namespace MissingFiles {

namespace {

// Bytes as mebibytes with two decimals: 1572864 bytes give 1.50, or 1,50 where the locale's
// separator is a comma; grouping is switched off on a copy, so the caller's locale is left as it
// was.
QString megabytes(qint64 bytes, const QLocale &locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(double(bytes) / 1024.0 / 1024.0, 'f', 2);
}

// Asks whether copies of the files outside the project go into the archive.
bool askForOutsideFiles(Session &session, const OutsideFiles::Additions &additions)
{
    const QStringList text =
        outsideFilesLines(additions, session.context.locale) + QStringList{OutsideFilesMessages::question.toString()};
    return Boxes::askYes(session.windows, {OutsideFilesMessages::title, text.join(u'\n')});
}

} // namespace

QStringList outsideFilesLines(const OutsideFiles::Additions &additions, const QLocale &locale)
{
    namespace Outside = OutsideFilesMessages;
    QStringList lines;
    for (const OutsideFiles::AddedFile &file : additions.files)
        lines.append(Text::namedIn(file.written, file.namedIn));
    // The size line sums every added file, not only the listedAtMost shown above it.
    lines = ListedLines::firstLines(lines, listedAtMost, Text::andMore);
    return QStringList{Outside::head.toString()} + lines +
           QStringList{Outside::totalSize(megabytes(additions.totalSize(), locale))};
}

QStringList additionLines(const OutsideFiles::Additions &additions)
{
    namespace Outside = OutsideFilesMessages;
    QStringList lines{Outside::addedHead.toString()};
    for (const OutsideFiles::AddedFile &file : additions.files)
        lines.append(ListedLines::shown(Outside::added(file.source, file.archiveName)));
    lines.append(Outside::rewrittenHead.toString());
    for (const OutsideFiles::RewrittenFile &file : additions.rewritten)
        lines.append(ListedLines::shown(Outside::rewritten(file.archiveName)));
    lines.append(QString());
    return lines;
}

bool confirm(Session &session, const LightwaveTrace::Trace &trace, FileFacts &facts, PreFlightFindings &accepted,
             OutsideFiles::Additions &additions)
{
    Plan planned = plan(trace, facts, Copies::Added);
    if (!planned.additions.isEmpty()) {
        if (askForOutsideFiles(session, planned.additions)) {
            // `additions` is written only on Yes; on No, or when there were none, the caller's
            // value stays untouched.
            additions = std::move(planned.additions);
        } else {
            // Without the copies, the outside files are missing as they always were: planned again, nothing read again.
            planned = plan(trace, facts, Copies::Left);
        }
    }
    if (planned.missing.total > 0) {
        const QString text = (listLines(planned.missing) + QStringList{Text::question.toString()}).join(u'\n');
        if (!Boxes::askYes(session.windows, {Text::title, text}))
            return false;
        accepted.missing = std::move(planned.missing);
    }
    // Absent tiles come from whichever plan stands, and are passed on even when nothing is
    // missing.
    accepted.absentTiles = std::move(planned.absentTiles);
    return true;
}

} // namespace MissingFiles
