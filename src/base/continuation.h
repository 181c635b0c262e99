#pragma once

// Whether the program goes on after an action or must end at once (a
// completed update download ends it without saving the settings).
enum class Continuation
{
    Continue,
    EndProgram,
};
