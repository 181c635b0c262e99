#pragma once

#include <QStringView>

namespace Platform {
class WindowSystem;
}

// The one way the program shows a message box: a title, shown as the headline,
// and a text, with one OK button or asked with Yes and No. Every subsystem keeps
// its texts in its own table as Message rows and shows them through here.
namespace Boxes {

struct Message
{
    QStringView title;
    QStringView text;
};

// The title of every error box of the program.
inline constexpr QStringView errorTitle = u"KORVObinder error";

void show(Platform::WindowSystem &windows, const Message &box);

// True when the user answers Yes.
bool askYes(Platform::WindowSystem &windows, const Message &box);

} // namespace Boxes
