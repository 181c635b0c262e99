#pragma once

#include <QString>
#include <memory>

namespace Platform {
class WindowSystem;
}

// What a preparation may do with the main window while it runs: its log box,
// its progress bar and its buttons. It knows no gadget number; the main window
// implements it over its own, so the preparation never reaches into the window.
class MainWindowPort
{
public:
    virtual ~MainWindowPort() = default;

    virtual void clearLog() = 0;
    virtual void addLogLine(const QString &line) = 0;
    // From 0 to progressMaximum(), which fills the bar.
    virtual void setProgress(int value) = 0;
    [[nodiscard]] virtual int progressMaximum() const = 0;
    // While busy, every button but "Prepare project" and "Updates" is disabled.
    virtual void setBusy(bool busy) = 0;
};

namespace MainWindow {

// The port the preparation gets through the session, over `windows`.
std::unique_ptr<MainWindowPort> preparationPort(Platform::WindowSystem &windows);

} // namespace MainWindow
