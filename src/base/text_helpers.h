#pragma once

#include <QString>

// The text before the first occurrence of `separator`; empty when it does not
// occur (or either text is empty).
QString textBefore(const QString &text, const QString &separator);

// The text with every occurrence of its head up to and including the first
// `separator` removed; usually simply the text after the first separator.
QString textAfter(const QString &text, const QString &separator);

// The first `units` UTF-16 code units of the text, or one fewer when the last
// of them would be the first half of a surrogate pair: a cut never leaves half
// a character, which the system would get as another name.
QString leftWithoutSplitPair(const QString &text, qsizetype units);
