#pragma once

// Project contents of known compressibility for the archive tests.

#include <QByteArray>
#include <QImage>

// Large enough for the compressibility judge to take samples from.
inline constexpr int sampledSize = 320 * 1024;

// A photograph-like picture: smooth shades with grain.
inline QImage photograph(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    quint32 state = 99;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            const int grain = int(state >> 29);
            picture.setPixel(x, y,
                             qRgb((x * 255 / width + grain) & 255, (y * 255 / height) & 255, (x + y + grain) & 255));
        }
    }
    return picture;
}

inline QByteArray sceneText(qsizetype size)
{
    QByteArray text = "LWSC\n5\n\n";
    for (int frame = 0; text.size() < size; ++frame)
        text += "  Key " + QByteArray::number(frame * 0.013, 'f', 4) + ' ' + QByteArray::number(frame / 30.0, 'f', 4) +
                " 0 0 0 0 0 0 0\n";
    return text;
}
