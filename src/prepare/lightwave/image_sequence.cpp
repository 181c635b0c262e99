#include "image_sequence.h"

#include <QStringList>
#include <algorithm>

namespace ImageSequence {

namespace {

// More digits than this cannot be a frame number of a sequence of at most maximumFrames.
constexpr qsizetype maximumDigits = 18;

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

QString frameName(const QString &prefix, qint64 number, int digits, const QString &suffix)
{
    QString text = QString::number(number < 0 ? -number : number).rightJustified(digits, u'0');
    if (number < 0)
        text.prepend(u'-');
    return prefix + text + suffix;
}

std::optional<Frame> frameOf(QStringView base, QStringView fileName)
{
    if (!fileName.startsWith(base))
        return std::nullopt;
    const QStringView rest = fileName.sliced(base.size());
    qsizetype digits = 0;
    while (digits < rest.size() && isAsciiDigit(rest[digits]))
        ++digits;
    if (digits == 0 || digits > maximumDigits)
        return std::nullopt;
    return Frame{rest.first(digits).toLongLong(), int(digits), rest.sliced(digits).toString()};
}

Gaps gaps(const QString &writtenBase, const QList<Frame> &found)
{
    Gaps result;
    if (found.isEmpty())
        return result;
    const auto [lowest, highest] = std::minmax_element(
        found.cbegin(), found.cend(), [](const Frame &a, const Frame &b) { return a.number < b.number; });
    if (highest->number - lowest->number >= maximumFrames) {
        result.tooLong = true;
        return result;
    }
    QList<bool> present(highest->number - lowest->number + 1, false);
    for (const Frame &frame : found)
        present[frame.number - lowest->number] = true;
    for (qsizetype i = 0; i < present.size(); ++i) {
        if (!present[i])
            result.missing.append(frameName(writtenBase, lowest->number + i, lowest->digits, lowest->suffix));
    }
    return result;
}

} // namespace ImageSequence
