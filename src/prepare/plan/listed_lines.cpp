/*
 * Keeps each listed name on one line of a box or log, and cuts long lists to their first entries
 * plus a count.
 */
#include "listed_lines.h"

namespace ListedLines {

QString shown(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QChar::ReplacementCharacter;
    }
    return result;
}

QStringList firstLines(const QStringList &lines, qsizetype atMost, const std::function<QString(qsizetype)> &more)
{
    QStringList result;
    for (const QString &line : lines.first(std::min(lines.size(), atMost)))
        result.append(shown(line));
    // Thirteen lines with atMost 10 give ten shown lines, then more(3).
    if (lines.size() > atMost)
        result.append(more(lines.size() - atMost));
    return result;
}

} // namespace ListedLines
