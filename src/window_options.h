#pragma once

#include <QStringList>

// The options that belong to the window, not to the program's own command
// line: Qt's own (`-platform offscreen`, `--style Fusion`, ...) and what macOS
// adds when it launches an application (`-psn_0_123`, `-NSDocument... YES`).
namespace WindowOptions {

// `arguments` (the program's name first) without the window's options and
// their values.
QStringList withoutWindowOptions(const QStringList &arguments);

} // namespace WindowOptions
