#pragma once

namespace Platform {
class WindowSystem;
}

// Window numbers of the program.
namespace Window {
constexpr int Main = 0;
constexpr int Chooser = 1;
constexpr int UpdateConnecting = 3;
constexpr int UpdateDownloading = 4;
} // namespace Window

// Gadget numbers of the main window; the event loop dispatches on them.
namespace Gadget {
constexpr int Logo = 0;
constexpr int ProgressBar = 3;
constexpr int Upload = 4;
constexpr int PrepareProject = 5;
constexpr int Estimate = 7;
constexpr int PriceInfo = 8;
constexpr int About = 9;
constexpr int ReadHelp = 10;
constexpr int Config = 11;
constexpr int Updates = 12;
constexpr int LogBox = 20;
} // namespace Gadget

// What every subsystem may do with the main window's gadgets; the shell opens
// the window and lays them out.
namespace MainWindow {

constexpr int ProgressMaximum = 60;

// Disables (enables) every button except `keptButton` and "Updates".
void setBusy(Platform::WindowSystem &windows, int keptButton);
void clearBusy(Platform::WindowSystem &windows, int keptButton);

} // namespace MainWindow
