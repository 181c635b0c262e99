#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Lists of names in a box or a log: each entry on one line, however it is named.
namespace ListedLines {

// The text with every control character (a line feed in a file name, say)
// shown as a replacement character, so that it cannot break the line it is on.
QString shown(const QString &text);

// The first `atMost` lines, each shown as above, then `more(count)` for the
// count of lines left out when there are any.
QStringList firstLines(const QStringList &lines, qsizetype atMost, const std::function<QString(qsizetype)> &more);

} // namespace ListedLines
