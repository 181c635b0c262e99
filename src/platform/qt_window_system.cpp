/*
 * Maps the program's numbered windows and gadgets onto Qt widgets and turns what happens to them
 * into Event values in one first-in, first-out queue. Widget callbacks only append to m_events;
 * waitEvent runs Qt's event loop until the queue holds something and hands out the oldest, while
 * processPendingEvents runs pending Qt work and then drops the queue. Gadget numbers key one table
 * across all windows, each entry remembering its window, so closing a window deletes it with its
 * child widgets and erases their entries. Images are decoded once into numbered pixmaps that image
 * gadgets copy.
 */
#include "qt_window_system.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <QThread>
#include <functional>
#include <memory>

namespace Platform {

namespace {

// Together with the poll interval: at most about 50 rounds of event processing before giving up.
constexpr int activationWaitMilliseconds = 500;
constexpr int activationPollMilliseconds = 10;

// Qt on macOS reports the Command key as Control; the physical Control key is Meta there.
#if defined(Q_OS_MACOS)
constexpr Qt::KeyboardModifier physicalControl = Qt::MetaModifier;
#else
constexpr Qt::KeyboardModifier physicalControl = Qt::ControlModifier;
#endif

// A top-level window that never closes itself: a close request only goes to the queue.
class NumberedWindow : public QWidget
{
public:
    explicit NumberedWindow(std::function<void()> closeRequested)
        : m_closeRequested(std::move(closeRequested))
    {}

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // Ignoring keeps the window open; the callback set up in openWindow queues a CloseRequest
        // instead.
        event->ignore();
        m_closeRequested();
    }

private:
    std::function<void()> m_closeRequested;
};

// An image shown unscaled in a thin border that reports how it was clicked.
class ImageGadget : public QLabel
{
public:
    ImageGadget(QWidget *parent, std::function<void(ClickKind)> clicked)
        : QLabel(parent)
        , m_clicked(std::move(clicked))
    {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
        // One point of frame and one of margin: the 2-point border the gadget is sized for.
        setMargin(1);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Qt delivers a double click as press, release, double-click, release: the first release
        // reports Plain or Control, and only the second one reports DoubleClickSecond.
        if (event->button() == Qt::LeftButton)
            m_secondClick = false;
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_secondClick = true;
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Releasing outside the image counts as no click, so dragging off cancels it.
        if (!rect().contains(event->position().toPoint()))
            return;
        if (event->button() == Qt::RightButton) {
            m_clicked(ClickKind::Right);
        } else if (event->button() == Qt::LeftButton) {
            // The second click is tested first, so holding Control during a double click still
            // reports DoubleClickSecond.
            if (m_secondClick)
                m_clicked(ClickKind::DoubleClickSecond);
            else if (event->modifiers() & physicalControl)
                m_clicked(ClickKind::Control);
            else
                m_clicked(ClickKind::Plain);
            m_secondClick = false;
        }
    }

private:
    std::function<void(ClickKind)> m_clicked;
    bool m_secondClick = false;
};

QColor colour(quint32 rgb)
{
    // Only the low 24 bits count and alpha is forced opaque: 0x12ff0000 gives opaque red.
    return QColor::fromRgb(QRgb(0xff000000u | (rgb & 0xffffffu)));
}

// Activation reaches the program asynchronously on X11, so a window shown a
// moment ago may not be the active one yet: give it a short, bounded while.
const QWidget *activeWindowSoon()
{
    const QDeadlineTimer deadline(activationWaitMilliseconds);
    while (!QApplication::activeWindow() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(activationPollMilliseconds);
    }
    return QApplication::activeWindow();
}

QRect centred(const QSize &size, const QRect &area)
{
    QRect rect(QPoint(), size);
    // Example: a 200×100 window on a 1920×1080 area at the origin gets its top left at (860, 490);
    // a window larger than the area starts left of or above it.
    rect.moveCenter(area.center());
    return rect;
}

// A log that shows its last line keeps showing it as lines come, also when
// its range grows later (the document lays out lazily, a horizontal scroll bar
// narrows the view); one the user scrolled up stays where it is.
void followEnd(QPlainTextEdit *box)
{
    QScrollBar *scroll = box->verticalScrollBar();
    // Shared by both handlers and starting true, so an empty log follows its end from the first
    // line.
    auto following = std::make_shared<bool>(true);
    QObject::connect(scroll, &QScrollBar::valueChanged, box,
                     [scroll, following](int value) { *following = value == scroll->maximum(); });
    QObject::connect(scroll, &QScrollBar::rangeChanged, box, [scroll, following](int, int maximum) {
        if (*following)
            scroll->setValue(maximum);
    });
}

} // namespace

QtWindowSystem::QtWindowSystem(bool nativeDialogues)
    : m_nativeDialogues(nativeDialogues)
{
    // The program alone decides when it ends.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Filtering the application object is what lets eventFilter see quit requests.
    qApp->installEventFilter(this);
}

QtWindowSystem::~QtWindowSystem()
{
    qApp->removeEventFilter(this);
    for (const QPointer<QWidget> &window : std::as_const(m_windows))
        delete window.data();
}

int QtWindowSystem::decodeImage(const QByteArray &png)
{
    QPixmap pixmap;
    // Failure returns 0 and handles start at 1, so 0 never names an image.
    if (!pixmap.loadFromData(png, "PNG"))
        return 0;
    const int handle = m_nextImage++;
    m_images.insert(handle, pixmap);
    return handle;
}

QSize QtWindowSystem::imageSize(int image) const
{
    const auto it = m_images.constFind(image);
    return it == m_images.cend() ? QSize() : it->size();
}

bool QtWindowSystem::openWindow(const WindowLayout &layout)
{
    // A number already showing is refused; an absent number or a deleted window reads as null, so
    // the number can be used again.
    if (m_windows.value(layout.number))
        return false;
    const int number = layout.number;
    auto *window = new NumberedWindow([this, number] { queue({EventKind::CloseRequest, number}); });
    window->setObjectName(QStringLiteral("window%1").arg(number));
    window->setWindowTitle(layout.title);
    // CustomizeWindowHint drops Qt's default title buttons; only the title and, when asked, the
    // close button remain.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (layout.closeButton)
        flags |= Qt::WindowCloseButtonHint;
    window->setWindowFlags(flags);
    window->setFixedSize(layout.contentSize);

    // The fallback position stands when centring is not asked for, no screen is known or no window
    // became active in time.
    QRect geometry(layout.fallbackPosition, layout.contentSize);
    // Only this placement pays for the wait on activation.
    const QWidget *active = layout.placement == Placement::CentredOverActiveWindow ? activeWindowSoon() : nullptr;
    if (layout.placement == Placement::CentredOnScreen) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            geometry = centred(layout.contentSize, screen->availableGeometry());
    } else if (active) {
        geometry = centred(layout.contentSize, active->geometry());
    }
    window->setGeometry(geometry);

    m_windows.insert(number, window);
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

void QtWindowSystem::closeWindow(int window)
{
    // Child gadget widgets are deleted with the window; their entries then hold null pointers and
    // are erased below.
    delete m_windows.take(window).data();
    for (auto it = m_gadgets.begin(); it != m_gadgets.end();) {
        if (it->window == window)
            it = m_gadgets.erase(it);
        else
            ++it;
    }
}

void QtWindowSystem::place(int window, int gadget, QWidget *widget, const QRect &geometry)
{
    // An unknown number yields a default entry with a null widget, and deleting null does nothing;
    // a gadget of the same number in another window is replaced too.
    delete m_gadgets.take(gadget).widget.data();
    widget->setObjectName(QStringLiteral("gadget%1").arg(gadget));
    widget->setGeometry(geometry);
    widget->show();
    // A fresh entry, so a replaced text box starts again at zero lines.
    m_gadgets.insert(gadget, {widget, window});
}

template <typename Widget>
Widget *QtWindowSystem::find(int gadget) const
{
    const auto it = m_gadgets.constFind(gadget);
    // qobject_cast gives null for a widget of another type, so setProgress on a text box, for
    // example, does nothing.
    return it == m_gadgets.cend() ? nullptr : qobject_cast<Widget *>(it->widget.data());
}

void QtWindowSystem::addImage(int window, int gadget, const QRect &geometry, int image)
{
    QWidget *parent = m_windows.value(window);
    if (!parent)
        return;
    auto *label = new ImageGadget(parent, [this, window, gadget](ClickKind click) {
        queue({EventKind::Gadget, window, gadget, click});
    });
    // An unknown image handle leaves the label empty but still clickable.
    if (m_images.contains(image))
        label->setPixmap(m_images.value(image));
    place(window, gadget, label, geometry);
}

void QtWindowSystem::addTextBox(int window, int gadget, const QRect &geometry, quint32 background, quint32 text)
{
    QWidget *parent = m_windows.value(window);
    if (!parent)
        return;
    auto *box = new QPlainTextEdit(parent);
    box->setReadOnly(true);
    // Selectable with the mouse (and copied with the keyboard), without a blinking caret in a log.
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette palette = box->palette();
    // The same colours in every group keep the box from changing colour when its window is
    // inactive or the box disabled.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, colour(background));
        palette.setColor(group, QPalette::Text, colour(text));
    }
    box->setPalette(palette);
    followEnd(box);
    place(window, gadget, box, geometry);
}

void QtWindowSystem::addProgressBar(int window, int gadget, const QRect &geometry, int minimum, int maximum)
{
    QWidget *parent = m_windows.value(window);
    if (!parent)
        return;
    auto *bar = new QProgressBar(parent);
    bar->setOrientation(Qt::Horizontal);
    bar->setRange(minimum, maximum);
    bar->setValue(minimum);
    place(window, gadget, bar, geometry);
}

void QtWindowSystem::addButton(int window, int gadget, const QRect &geometry, const QString &caption, bool toggle)
{
    QWidget *parent = m_windows.value(window);
    if (!parent)
        return;
    auto *button = new QPushButton(caption, parent);
    button->setCheckable(toggle);
    button->setAutoDefault(false);
    // The Gadget event carries no click kind here, unlike image clicks.
    connect(button, &QPushButton::clicked, this, [this, window, gadget] {
        queue({EventKind::Gadget, window, gadget});
    });
    place(window, gadget, button, geometry);
}

void QtWindowSystem::setGadgetEnabled(int gadget, bool enabled)
{
    // An unknown gadget gives a default entry whose widget is null.
    if (QWidget *widget = m_gadgets.value(gadget).widget)
        widget->setEnabled(enabled);
}

void QtWindowSystem::clearText(int gadget)
{
    if (auto *box = find<QPlainTextEdit>(gadget)) {
        box->clear();
        // Resetting the count makes the next line go into the first block without a break before
        // it.
        m_gadgets[gadget].lines = 0;
    }
}

void QtWindowSystem::appendLine(int gadget, const QString &line)
{
    auto *box = find<QPlainTextEdit>(gadget);
    if (!box)
        return;
    // Counted rather than read from the document, which cannot tell one empty line from none.
    int &lines = m_gadgets[gadget].lines;
    QTextCursor cursor(box->document());
    cursor.movePosition(QTextCursor::End);
    // A break only between lines: appending "a", "" and "b" gives blocks "a", "" and "b", whereas
    // testing the document for emptiness would treat the empty second line as nothing and join "b"
    // to it wrongly.
    if (lines > 0)
        cursor.insertBlock();
    cursor.insertText(line);
    ++lines;
}

void QtWindowSystem::setProgress(int gadget, int value)
{
    if (auto *bar = find<QProgressBar>(gadget))
        bar->setValue(value);
}

void QtWindowSystem::queue(const Event &event)
{
    m_events.push_back(event);
}

Event QtWindowSystem::waitEvent()
{
    // Sleeps in Qt's loop until a widget callback has queued something; events come out in the
    // order they were queued.
    while (m_events.empty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const Event event = m_events.front();
    m_events.pop_front();
    return event;
}

void QtWindowSystem::processPendingEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Also drops events produced by the processing just done, so clicks and close requests made
    // meanwhile are lost.
    m_events.clear();
}

bool QtWindowSystem::eventFilter(QObject *watched, QEvent *event)
{
    // Quit from the application menu, Cmd-Q or the system arrives at the
    // application object; it is refused and handed on as a menu event.
    if (watched == qApp && (event->type() == QEvent::Quit || event->type() == QEvent::Close)) {
        event->ignore();
        queue({EventKind::Menu});
        // Returning true keeps Qt from acting on the request, so the program does not end on it.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Platform
