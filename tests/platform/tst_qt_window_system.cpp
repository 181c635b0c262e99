/*
 * Drives QtWindowSystem through real Qt widgets, checking both the widgets it builds and the
 * events its waitEvent queue hands back. Each test opens windows and adds gadgets through the
 * window system. It then finds the created widgets among the top-level widgets by the object names
 * "windowN" and "gadgetN", simulates input with QTest, and compares each dequeued event's kind,
 * window, gadget and click kind. init makes a fresh QtWindowSystem for every test, and cleanup
 * destroys it and requires that no top-level widget is left. Helpers build a fixed main-window
 * layout, encode solid PNG images in memory and read a text box back as a list of lines.
 */
#include "platform/qt_window_system.h"

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace Platform;

// Registers ClickKind with the meta-type system so it can serve as a QTest data column in
// imageClicks_data.
Q_DECLARE_METATYPE(Platform::ClickKind)

namespace {

// Qt reports the physical Control key of a Mac as Meta.
#if defined(Q_OS_MACOS)
constexpr Qt::KeyboardModifier physicalControl = Qt::MetaModifier;
#else
// Elsewhere the physical Control key is ControlModifier, so the "physical control" row expects
// ClickKind::Control from the same physical key on every platform.
constexpr Qt::KeyboardModifier physicalControl = Qt::ControlModifier;
#endif

// Window number 0 with a fixed 420×300 content size; tests copy it and change the number, size,
// placement or close button.
WindowLayout mainWindow()
{
    WindowLayout layout;
    layout.number = 0;
    layout.title = QStringLiteral("Main window");
    layout.contentSize = QSize(420, 300);
    return layout;
}

// Encodes a solid-colour image as PNG bytes in memory, giving decodeImage real input of a known
// size without touching the file system.
QByteArray pngOf(const QSize &size, QColor fill)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(fill);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QStringList linesOf(QWidget *box)
{
    const QString text = qobject_cast<QPlainTextEdit *>(box)->toPlainText();
    // An empty document still has one block, and splitting its empty text would give one empty
    // string, so that case returns an empty list; otherwise each block becomes one entry, e.g.
    // text "\nsecond" gives {"", "second"}.
    return text.isEmpty() && qobject_cast<QPlainTextEdit *>(box)->document()->blockCount() == 1 ? QStringList{}
                                                                                                : text.split(u'\n');
}

} // namespace

class TestQtWindowSystem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void windowIsFixedAndPlaced();
    void windowWithoutCloseButton();
    void windowCentredOverTheActiveOne();
    void buttonClickComesOutOfTheWait();
    void waitBlocksUntilAnEventArrives();
    void disabledButtonGivesNoEvent();
    void imageClicks_data();
    void imageClicks();
    void doubleClickOnTheImage();
    void imageReleaseOutsideGivesNothing();
    void closeRequestIsQueuedAndTheWindowStays();
    void quitRequestIsRefused();
    void pendingEventsAreThrownAway();
    void closedWindowTakesItsGadgets();
    void textBoxLines();
    void textBoxLooks();
    void textBoxFollowsItsEnd_data();
    void textBoxFollowsItsEnd();
    void progressBar();
    void imageDecoding();

private:
    QWidget *gadget(int number) const;
    QWidget *window(int number) const;

    // Recreated in init and reset in cleanup, so each test starts with no windows, no gadgets and
    // no queued events.
    std::unique_ptr<QtWindowSystem> m_windows;
};

void TestQtWindowSystem::init()
{
    m_windows = std::make_unique<QtWindowSystem>(false);
}

void TestQtWindowSystem::cleanup()
{
    m_windows.reset();
    // Destroying the window system must remove every top-level widget it made; a leftover would
    // also be found by window() and gadget() in the next test.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// Searches the children of every top-level widget, so a gadget is found whichever window holds it;
// null means it no longer exists, which closedWindowTakesItsGadgets relies on.
QWidget *TestQtWindowSystem::gadget(int number) const
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *found = top->findChild<QWidget *>(QStringLiteral("gadget%1").arg(number)))
            return found;
    }
    return nullptr;
}

// Matches only top-level widgets by object name; null means the window system has destroyed that
// window.
QWidget *TestQtWindowSystem::window(int number) const
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QStringLiteral("window%1").arg(number))
            return top;
    }
    return nullptr;
}

void TestQtWindowSystem::windowIsFixedAndPlaced()
{
    QVERIFY(m_windows->openWindow(mainWindow()));
    QWidget *main = window(0);
    QVERIFY(main);
    QVERIFY(main->isVisible());
    QCOMPARE(main->windowTitle(), QStringLiteral("Main window"));
    QCOMPARE(main->size(), QSize(420, 300));
    // Minimum and maximum both equal the content size, so the window cannot be resized.
    QCOMPARE(main->minimumSize(), QSize(420, 300));
    QCOMPARE(main->maximumSize(), QSize(420, 300));
    // With no placement given, the window is centred on the primary screen's available area.
    QCOMPARE(main->geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
    QVERIFY(main->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(main->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // A second window with number 0 is refused while the first is open, so window numbers are
    // unique among open windows.
    QVERIFY(!m_windows->openWindow(mainWindow()));
}

void TestQtWindowSystem::windowWithoutCloseButton()
{
    WindowLayout layout = mainWindow();
    layout.number = 3;
    layout.closeButton = false;
    QVERIFY(m_windows->openWindow(layout));
    const Qt::WindowFlags flags = window(3)->windowFlags();
    // CustomizeWindowHint stops the platform from adding its default title-bar buttons, and
    // WindowTitleHint keeps the title bar itself.
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
}

void TestQtWindowSystem::windowCentredOverTheActiveOne()
{
    WindowLayout status = mainWindow();
    status.number = 4;
    status.contentSize = QSize(200, 80);
    status.placement = Placement::CentredOverActiveWindow;
    status.fallbackPosition = QPoint(17, 23);
    QVERIFY(m_windows->openWindow(status));
    // No window is active yet, so the window falls back to fallbackPosition: top-left (17, 23)
    // with its own 200×80 size.
    QCOMPARE(window(4)->geometry(), QRect(QPoint(17, 23), QSize(200, 80)));
    // Closed so that number 4 can be opened again further down.
    m_windows->closeWindow(4);

    WindowLayout layout = mainWindow();
    layout.contentSize = QSize(600, 400);
    QVERIFY(m_windows->openWindow(layout));
    window(0)->move(40, 60);
    // Placement reads the active window, so the test waits until the moved main window really is
    // active before opening window 4 over it.
    QVERIFY(QTest::qWaitForWindowActive(window(0)));
    QVERIFY(m_windows->openWindow(status));
    // Centres must match: the 200×80 window's top-left lies 100 left of and 40 above the 600×400
    // window's centre.
    QCOMPARE(window(4)->geometry().center(), window(0)->geometry().center());
}

void TestQtWindowSystem::buttonClickComesOutOfTheWait()
{
    QVERIFY(m_windows->openWindow(mainWindow()));
    m_windows->addButton(0, 5, QRect(10, 10, 120, 30), QStringLiteral("Prepare project"), false);
    m_windows->addButton(0, 11, QRect(10, 50, 120, 30), QStringLiteral("Config"), true);
    auto *prepare = qobject_cast<QPushButton *>(gadget(5));
    auto *config = qobject_cast<QPushButton *>(gadget(11));
    QVERIFY(prepare && config);
    QCOMPARE(prepare->text(), QStringLiteral("Prepare project"));
    QCOMPARE(prepare->geometry(), QRect(10, 10, 120, 30));
    QVERIFY(!prepare->isCheckable());
    QVERIFY(config->isCheckable());

    QTest::mouseClick(prepare, Qt::LeftButton);
    QTest::mouseClick(config, Qt::LeftButton);
    // A checkable button toggles on click and still reports an ordinary gadget event.
    QVERIFY(config->isChecked());
    // Events come out in click order, the oldest first: button 5 before button 11.
    Event event = m_windows->waitEvent();
    QCOMPARE(event.kind, EventKind::Gadget);
    QCOMPARE(event.window, 0);
    QCOMPARE(event.gadget, 5);
    event = m_windows->waitEvent();
    QCOMPARE(event.kind, EventKind::Gadget);
    QCOMPARE(event.gadget, 11);
}

void TestQtWindowSystem::waitBlocksUntilAnEventArrives()
{
    QVERIFY(m_windows->openWindow(mainWindow()));
    m_windows->addButton(0, 12, QRect(10, 10, 120, 30), QStringLiteral("Updates"), false);
    auto *button = qobject_cast<QPushButton *>(gadget(12));
    // The click is posted for a later event-loop pass, so the test passes only if waitEvent runs
    // the event loop while it blocks rather than reading a queue that is already filled.
    QTimer::singleShot(0, button, &QPushButton::click);
    const Event event = m_windows->waitEvent();
    QCOMPARE(event.kind, EventKind::Gadget);
    QCOMPARE(event.gadget, 12);
}

void TestQtWindowSystem::disabledButtonGivesNoEvent()
{
    QVERIFY(m_windows->openWindow(mainWindow()));
    m_windows->addButton(0, 4, QRect(10, 10, 120, 30), QStringLiteral("Upload"), false);
    m_windows->addButton(0, 5, QRect(10, 50, 120, 30), QStringLiteral("Prepare project"), false);
    m_windows->setGadgetEnabled(5, false);
    QVERIFY(!gadget(5)->isEnabled());
    // Qt swallows clicks on a disabled widget, so the first event dequeued is gadget 4's, which
    // shows the click on 5 queued nothing.
    QTest::mouseClick(gadget(5), Qt::LeftButton);
    QTest::mouseClick(gadget(4), Qt::LeftButton);
    QCOMPARE(m_windows->waitEvent().gadget, 4);

    // Re-enabling restores event delivery for the same gadget.
    m_windows->setGadgetEnabled(5, true);
    QTest::mouseClick(gadget(5), Qt::LeftButton);
    QCOMPARE(m_windows->waitEvent().gadget, 5);
}

void TestQtWindowSystem::imageClicks_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<Platform::ClickKind>("expected");
    QTest::newRow("plain") << Qt::LeftButton << Qt::KeyboardModifiers() << ClickKind::Plain;
    QTest::newRow("physical control") << Qt::LeftButton << Qt::KeyboardModifiers(physicalControl) << ClickKind::Control;
    // Shift does not change the click kind; only the physical Control key and the right button do.
    QTest::newRow("shift is plain") << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << ClickKind::Plain;
    QTest::newRow("right") << Qt::RightButton << Qt::KeyboardModifiers() << ClickKind::Right;
}

void TestQtWindowSystem::imageClicks()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(Platform::ClickKind, expected);
    QVERIFY(m_windows->openWindow(mainWindow()));
    // The 405×89 gadget is larger than the 403×87 picture; the click at (30, 20) lies inside both.
    m_windows->addImage(0, 0, QRect(0, 0, 405, 89), m_windows->decodeImage(pngOf(QSize(403, 87), Qt::red)));
    QTest::mouseClick(gadget(0), button, modifiers, QPoint(30, 20));
    const Event event = m_windows->waitEvent();
    QCOMPARE(event.kind, EventKind::Gadget);
    QCOMPARE(event.window, 0);
    QCOMPARE(event.gadget, 0);
    QCOMPARE(event.click, expected);
}

void TestQtWindowSystem::doubleClickOnTheImage()
{
    QVERIFY(m_windows->openWindow(mainWindow()));
    // Image id 0 is what decodeImage returns for a failure, yet an image gadget without a picture
    // still reports clicks.
    m_windows->addImage(0, 0, QRect(0, 0, 405, 89), 0);
    // What Qt delivers for a double click: press, release, double click, release.
    QTest::mouseClick(gadget(0), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(gadget(0), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(gadget(0), Qt::LeftButton, {}, QPoint(5, 5));
    // Press, release, double-click press and release give Plain and then DoubleClickSecond; this
    // last ordinary click gives Plain again, showing the double-click state does not linger.
    QTest::mouseClick(gadget(0), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(m_windows->waitEvent().click, ClickKind::Plain);
    QCOMPARE(m_windows->waitEvent().click, ClickKind::DoubleClickSecond);
    QCOMPARE(m_windows->waitEvent().click, ClickKind::Plain);
}

void TestQtWindowSystem::imageReleaseOutsideGivesNothing()
{
    QVERIFY(m_windows->openWindow(mainWindow()));
    m_windows->addImage(0, 0, QRect(0, 0, 100, 50), 0);
    m_windows->addButton(0, 9, QRect(10, 100, 120, 30), QStringLiteral("About"), false);
    QTest::mousePress(gadget(0), Qt::LeftButton, {}, QPoint(5, 5));
    // The release at x = 150 falls outside the 100-wide image, so no event is queued and the next
    // waitEvent returns the About button's.
    QTest::mouseRelease(gadget(0), Qt::LeftButton, {}, QPoint(150, 5));
    QTest::mouseClick(gadget(9), Qt::LeftButton);
    QCOMPARE(m_windows->waitEvent().gadget, 9);
}

void TestQtWindowSystem::closeRequestIsQueuedAndTheWindowStays()
{
    QVERIFY(m_windows->openWindow(mainWindow()));
    WindowLayout chooser = mainWindow();
    chooser.number = 1;
    QVERIFY(m_windows->openWindow(chooser));
    // close() returns false because the close is refused: the window stays visible and a
    // CloseRequest for window 1 is queued for the caller to act on.
    QVERIFY(!window(1)->close());
    QVERIFY(window(1)->isVisible());
    const Event event = m_windows->waitEvent();
    QCOMPARE(event.kind, EventKind::CloseRequest);
    QCOMPARE(event.window, 1);

    // Only closeWindow actually destroys a window, and window 0 is unaffected.
    m_windows->closeWindow(1);
    QVERIFY(!window(1));
    QVERIFY(window(0)->isVisible());
}

void TestQtWindowSystem::quitRequestIsRefused()
{
    QVERIFY(m_windows->openWindow(mainWindow()));
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    // The application's Quit event is left unaccepted, the window stays open and a Menu event is
    // queued in its place.
    QVERIFY(!quit.isAccepted());
    QVERIFY(window(0)->isVisible());
    const Event event = m_windows->waitEvent();
    QCOMPARE(event.kind, EventKind::Menu);
}

void TestQtWindowSystem::pendingEventsAreThrownAway()
{
    QVERIFY(m_windows->openWindow(mainWindow()));
    m_windows->addButton(0, 4, QRect(10, 10, 120, 30), QStringLiteral("Upload"), false);
    m_windows->addButton(0, 5, QRect(10, 50, 120, 30), QStringLiteral("Prepare project"), false);
    auto *upload = qobject_cast<QPushButton *>(gadget(4));
    // One click already queued, one that only happens while pending events are processed.
    QTest::mouseClick(upload, Qt::LeftButton);
    QMetaObject::invokeMethod(upload, &QPushButton::click, Qt::QueuedConnection);
    // Closing the window queues a close request as well, on top of the two clicks.
    window(0)->close();
    // Runs the event loop and discards every event queued so far, including ones raised while it
    // runs, so the window stays and the next event is gadget 5's.
    m_windows->processPendingEvents();
    QVERIFY(window(0)->isVisible());

    QTest::mouseClick(gadget(5), Qt::LeftButton);
    const Event event = m_windows->waitEvent();
    QCOMPARE(event.kind, EventKind::Gadget);
    QCOMPARE(event.gadget, 5);
}

void TestQtWindowSystem::closedWindowTakesItsGadgets()
{
    WindowLayout chooser = mainWindow();
    chooser.number = 1;
    QVERIFY(m_windows->openWindow(chooser));
    m_windows->addButton(1, 30, QRect(10, 10, 120, 30), QStringLiteral("LIGHTWAVE"), false);
    QVERIFY(gadget(30));
    m_windows->closeWindow(1);
    QVERIFY(!gadget(30));
    // Calls on a gadget number whose window is gone are ignored without effect.
    m_windows->setGadgetEnabled(30, false);
    m_windows->appendLine(30, QStringLiteral("ignored"));
    QVERIFY(m_windows->openWindow(chooser));
    // Adding a gadget to a window number that is not open creates nothing.
    m_windows->addButton(7, 31, QRect(10, 10, 120, 30), QStringLiteral("no such window"), false);
    QVERIFY(!gadget(31));
}

void TestQtWindowSystem::textBoxLines()
{
    QVERIFY(m_windows->openWindow(mainWindow()));
    // Colours are 0xRRGGBB integers: background first, then text, as textBoxLooks checks.
    m_windows->addTextBox(0, 20, QRect(5, 100, 400, 150), 0xffffff, 0x000000);
    QWidget *box = gadget(20);
    QVERIFY(box);
    QCOMPARE(linesOf(box), QStringList{});

    m_windows->appendLine(20, QString());
    m_windows->appendLine(20, QStringLiteral("second"));
    QCOMPARE(linesOf(box), (QStringList{QString(), QStringLiteral("second")}));
    // Lines are added as plain text, so markup stays literal.
    m_windows->appendLine(20, QStringLiteral("<b>end</b>"));
    QCOMPARE(linesOf(box), (QStringList{QString(), QStringLiteral("second"), QStringLiteral("<b>end</b>")}));

    // After clearing, the next appended line becomes the first again.
    m_windows->clearText(20);
    QCOMPARE(linesOf(box), QStringList{});
    m_windows->appendLine(20, QStringLiteral("only"));
    QCOMPARE(linesOf(box), QStringList{QStringLiteral("only")});
}

void TestQtWindowSystem::textBoxLooks()
{
    QVERIFY(m_windows->openWindow(mainWindow()));
    m_windows->addTextBox(0, 20, QRect(5, 100, 400, 150), 0x102030, 0xc0d0e0);
    auto *box = qobject_cast<QPlainTextEdit *>(gadget(20));
    QVERIFY(box);
    QCOMPARE(box->geometry(), QRect(5, 100, 400, 150));
    QVERIFY(box->isReadOnly());
    QVERIFY(box->textInteractionFlags() & Qt::TextSelectableByMouse);
    // Long lines are not wrapped; they bring in the horizontal scroll bar that
    // textBoxFollowsItsEnd covers.
    QCOMPARE(box->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(box->palette().color(QPalette::Base), QColor(0x10, 0x20, 0x30));
    QCOMPARE(box->palette().color(QPalette::Text), QColor(0xc0, 0xd0, 0xe0));

    // A long log keeps its last line in view.
    for (int i = 0; i < 200; ++i)
        m_windows->appendLine(20, QStringLiteral("line %1").arg(i));
    // The scroll range is updated only once the layout is processed by the event loop.
    QCoreApplication::processEvents();
    QVERIFY(box->verticalScrollBar()->maximum() > 0);
    QCOMPARE(box->verticalScrollBar()->value(), box->verticalScrollBar()->maximum());
    m_windows->setGadgetEnabled(20, false);
    QVERIFY(!box->isEnabled());
}

void TestQtWindowSystem::textBoxFollowsItsEnd_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("eventsBetween");

    QTest::newRow("short lines") << 10 << false;
    // Lines wider than the box bring in the horizontal scroll bar, which narrows the view.
    QTest::newRow("lines wider than the box") << 300 << false;
    // Processing events every 50 lines lets the layout and scroll range change mid-stream, so
    // following the end must survive those updates.
    QTest::newRow("lines wider than the box, painted between") << 300 << true;
}

// A log that showed its last line keeps showing it, however many lines come at once.
void TestQtWindowSystem::textBoxFollowsItsEnd()
{
    QFETCH(int, width);
    QFETCH(bool, eventsBetween);

    QVERIFY(m_windows->openWindow(mainWindow()));
    m_windows->addTextBox(0, 20, QRect(5, 100, 400, 150), 0xffffff, 0x000000);
    auto *box = qobject_cast<QPlainTextEdit *>(gadget(20));
    QVERIFY(box);
    for (int i = 0; i < 300; ++i) {
        // Each line is its number followed by a space and "width" copies of one letter.
        m_windows->appendLine(20, QStringLiteral("%1 ").arg(i) + QString(width, u'x'));
        if (eventsBetween && i % 50 == 0)
            QCoreApplication::processEvents();
    }
    m_windows->appendLine(20, QStringLiteral("Your project is now ready to render!"));
    QCoreApplication::processEvents();
    QVERIFY(box->verticalScrollBar()->maximum() > 0);
    QCOMPARE(box->verticalScrollBar()->value(), box->verticalScrollBar()->maximum());

    // Scrolled up by the user, it stays there as lines come; back at the end, it follows again.
    box->verticalScrollBar()->setValue(10);
    for (int i = 0; i < 50; ++i)
        m_windows->appendLine(20, QStringLiteral("more ") + QString(width, u'y'));
    QCoreApplication::processEvents();
    // A scroll position the user set away from the end is left untouched by new lines.
    QCOMPARE(box->verticalScrollBar()->value(), 10);
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    for (int i = 0; i < 50; ++i)
        m_windows->appendLine(20, QStringLiteral("last ") + QString(width, u'z'));
    QCoreApplication::processEvents();
    // Back at the maximum, the box follows its end again.
    QCOMPARE(box->verticalScrollBar()->value(), box->verticalScrollBar()->maximum());
}

void TestQtWindowSystem::progressBar()
{
    QVERIFY(m_windows->openWindow(mainWindow()));
    // The range is 0 to 100, and the bar starts at its minimum.
    m_windows->addProgressBar(0, 3, QRect(5, 260, 400, 20), 0, 100);
    auto *bar = qobject_cast<QProgressBar *>(gadget(3));
    QVERIFY(bar);
    QCOMPARE(bar->orientation(), Qt::Horizontal);
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 100);
    QCOMPARE(bar->value(), 0);
    m_windows->setProgress(3, 42);
    QCOMPARE(bar->value(), 42);
    m_windows->setProgress(3, 100);
    QCOMPARE(bar->value(), 100);
}

void TestQtWindowSystem::imageDecoding()
{
    // Undecodable or empty bytes give id 0, so 0 means "no image", and imageSize(0) is an invalid
    // QSize.
    QCOMPARE(m_windows->decodeImage(QByteArrayLiteral("not a png")), 0);
    QCOMPARE(m_windows->decodeImage(QByteArray()), 0);
    const int first = m_windows->decodeImage(pngOf(QSize(405, 89), Qt::blue));
    const int second = m_windows->decodeImage(pngOf(QSize(4, 4), Qt::green));
    // Each successful decode gets its own positive id.
    QVERIFY(first > 0);
    QVERIFY(second > 0);
    QVERIFY(first != second);
    QCOMPARE(m_windows->imageSize(first), QSize(405, 89));
    QCOMPARE(m_windows->imageSize(second), QSize(4, 4));
    QCOMPARE(m_windows->imageSize(0), QSize());

    QVERIFY(m_windows->openWindow(mainWindow()));
    // The 407×91 gadget is larger than the picture; the label keeps the pixmap at its own 405×89
    // and does not scale it.
    m_windows->addImage(0, 0, QRect(0, 0, 407, 91), first);
    auto *label = qobject_cast<QLabel *>(gadget(0));
    QVERIFY(label);
    QCOMPARE(label->geometry(), QRect(0, 0, 407, 91));
    QCOMPARE(label->pixmap().size(), QSize(405, 89));
    QVERIFY(!label->hasScaledContents());
}

// QTEST_MAIN creates a QApplication, which the widgets under test need.
QTEST_MAIN(TestQtWindowSystem)
#include "tst_qt_window_system.moc"
