// The logo embedded in the program and its decoding at start-up.

#include "scripted_window_system.h"
#include "shell/logo.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

namespace {

QByteArray pngOf(QSize size)
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class LogoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // 405 x 89, 8 bits per channel, colour type RGB, not interlaced.
    void embeddedLogoFormat()
    {
        const QByteArray png = embeddedLogo();
        QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
        ScriptedWindowSystem windows;
        QCOMPARE(decodeLogo(windows, png).size, QSize(405, 89));
        QCOMPARE(png.at(24), char(8));
        QCOMPARE(png.at(25), char(2));
        QCOMPARE(png.at(28), char(0));
    }

    void decoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("decoded");
        QTest::addColumn<QSize>("size");

        const QByteArray logo = embeddedLogo();
        QTest::newRow("the embedded logo") << logo << true << QSize(405, 89);
        QTest::newRow("no bytes") << QByteArray() << false << QSize();
        QTest::newRow("not a PNG") << QByteArray("GIF89a and more bytes than a header") << false << QSize();
        QTest::newRow("cut after the header") << logo.left(40) << false << QSize();
        // The size is the decoded image's, not a number read from the header.
        QTest::newRow("another picture") << pngOf(QSize(7, 3)) << true << QSize(7, 3);
        QByteArray lyingHeader = logo;
        lyingHeader[19] = char(0x96);
        QTest::newRow("header altered, image broken") << lyingHeader << false << QSize();
    }

    void decoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, decoded);
        QFETCH(QSize, size);

        ScriptedWindowSystem windows;
        const Logo logo = decodeLogo(windows, bytes);
        QCOMPARE(logo.image > 0, decoded);
        QCOMPARE(logo.size, size);
    }
};

QTEST_GUILESS_MAIN(LogoTest)
#include "tst_logo.moc"
