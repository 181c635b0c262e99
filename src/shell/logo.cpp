#include "logo.h"

#include "platform/window_system.h"

#include <QFile>

QByteArray embeddedLogo()
{
    QFile file(QStringLiteral(":/korvobinder/logo.png"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Logo decodeLogo(Platform::WindowSystem &windows, const QByteArray &png)
{
    Logo logo;
    logo.image = windows.decodeImage(png);
    if (logo.image != 0)
        logo.size = windows.imageSize(logo.image);
    return logo;
}
