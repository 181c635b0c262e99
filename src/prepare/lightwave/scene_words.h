#pragma once

#include <QByteArrayView>

// The words of a scene line as LightWave writes them: a keyword, then values,
// separated by blanks and tabs.
namespace SceneWords {

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

inline QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// The first blank-separated word, and the text after it.
inline QByteArrayView takeWord(QByteArrayView &text)
{
    text = trimmed(text);
    qsizetype end = 0;
    while (end < text.size() && !isBlank(text[end]))
        ++end;
    const QByteArrayView word = text.first(end);
    text = trimmed(text.sliced(end));
    return word;
}

} // namespace SceneWords
