/*
 * Shows one Message row through the window system's message box, either with an OK button alone or
 * as a Yes or No question.
 */
#include "boxes.h"

#include "platform/window_system.h"

namespace Boxes {

void show(Platform::WindowSystem &windows, const Message &box)
{
    windows.messageBox(box.title.toString(), box.text.toString(), Platform::Buttons::Ok);
}

bool askYes(Platform::WindowSystem &windows, const Message &box)
{
    return windows.messageBox(box.title.toString(), box.text.toString(), Platform::Buttons::YesNo) ==
           Platform::Answer::Yes;
}

} // namespace Boxes
