#pragma once

#include <QStringView>

namespace Platform {
class WindowSystem;
}

// The one way the program shows a message box: a title, shown as the headline,
// and a text, with one OK button or asked with Yes and No. Every subsystem keeps
// its texts in its own table as BoxText rows and shows them through here.
namespace Boxes {

struct BoxText
{
    QStringView title;
    QStringView text;
};

// The title of every error box of the program.
inline constexpr QStringView errorTitle = u"KORVObinder error";

void show(Platform::WindowSystem &windows, const BoxText &box);

// True when the user answers Yes.
bool askYes(Platform::WindowSystem &windows, const BoxText &box);

} // namespace Boxes
