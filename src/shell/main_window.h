#pragma once

#include "base/main_window_gadgets.h"

#include <QSize>

struct Session;

namespace MainWindow {

// Opens window 0 and creates its gadgets in their fixed order; false when the
// window cannot be opened. `logoImage` is 0 when the logo could not be decoded;
// the logo gadget then keeps its tabled size, otherwise it takes `logoSize`
// plus a 2-point border on each side.
bool open(Session &session, int logoImage, QSize logoSize);

} // namespace MainWindow
