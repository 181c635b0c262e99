/*
 * Switches the main window's buttons around busy work and adapts the window system to
 * MainWindowPort for a preparation. setBusy and clearBusy walk one fixed list of seven gadgets and
 * skip the kept one, so Updates, which is not in the list, always stays usable. The port sends
 * each call to the log box, the progress bar or that switch, and it always keeps Prepare project
 * enabled.
 */
#include "main_window_gadgets.h"

#include "main_window_port.h"
#include "platform/window_system.h"

#include <array>

namespace MainWindow {

namespace {

// "Updates" stays usable while something runs.
constexpr std::array<int, 7> buttonsOffWhileBusy{Gadget::PrepareProject, Gadget::Estimate, Gadget::Upload,
                                                 Gadget::PriceInfo,      Gadget::Config,   Gadget::ReadHelp,
                                                 Gadget::About};

// Each listed gadget except keptButton gets the same state. A keptButton that is not in the list
// leaves all seven switched.
void switchBusyButtons(Platform::WindowSystem &windows, int keptButton, bool enabled)
{
    for (const int gadget : buttonsOffWhileBusy) {
        if (gadget != keptButton)
            windows.setGadgetEnabled(gadget, enabled);
    }
}

class PreparationPort final : public MainWindowPort
{
public:
    explicit PreparationPort(Platform::WindowSystem &windows)
        : m_windows(windows)
    {}

    void clearLog() override { m_windows.clearText(Gadget::LogBox); }
    void addLogLine(const QString &line) override { m_windows.appendLine(Gadget::LogBox, line); }
    void setProgress(int value) override { m_windows.setProgress(Gadget::ProgressBar, value); }
    int progressMaximum() const override { return ProgressMaximum; }
    void setBusy(bool busy) override
    {
        if (busy)
            MainWindow::setBusy(m_windows, Gadget::PrepareProject);
        else
            MainWindow::clearBusy(m_windows, Gadget::PrepareProject);
    }

private:
    Platform::WindowSystem &m_windows;
};

} // namespace

void setBusy(Platform::WindowSystem &windows, int keptButton)
{
    switchBusyButtons(windows, keptButton, false);
}

void clearBusy(Platform::WindowSystem &windows, int keptButton)
{
    switchBusyButtons(windows, keptButton, true);
}

std::unique_ptr<MainWindowPort> preparationPort(Platform::WindowSystem &windows)
{
    return std::make_unique<PreparationPort>(windows);
}

} // namespace MainWindow
