#pragma once

#include <QByteArrayView>
#include <optional>

// Reads 7za's percentages out of its progress stream (switch -bsp1). 7za
// rewrites one status line in place: it moves back with backspaces (or a
// carriage return on a terminal), blanks the line and writes the next state,
// such as " 46% 3 + images/wood.tga". The percentage is the number that opens
// the line; the file name after it may hold "%" and digits of its own. The
// bytes arrive in whatever pieces the pipe delivers, so the reader keeps its
// place between pieces.
class SevenZipProgress
{
public:
    // Reads the next piece; returns the last percentage (0 to 100) completed in it.
    std::optional<int> feed(QByteArrayView bytes);

private:
    enum class Place
    {
        LineStart,
        Number,
        RestOfLine,
    };

    Place m_place = Place::LineStart;
    int m_number = 0;
    int m_digits = 0;
};
