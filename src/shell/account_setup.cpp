#include "account_setup.h"

#include "base/boxes.h"
#include "base/session.h"
#include "platform/window_system.h"
#include "settings_file.h"
#include "shell_messages.h"

namespace AccountSetup {

namespace {

// The field is always offered empty: the current value is never shown.
QString ask(Platform::WindowSystem &windows, const ShellMessages::Input &input)
{
    return windows.inputBox(input.title.toString(), input.prompt.toString(), QString());
}

// There is no way out but entering something.
QString askUntilGiven(Platform::WindowSystem &windows, const ShellMessages::Input &input)
{
    QString value;
    do {
        value = ask(windows, input);
    } while (value.isEmpty());
    return value;
}

} // namespace

bool firstRun(Session &session)
{
    Platform::WindowSystem &windows = session.windows;
    Settings &settings = session.settings;

    Boxes::show(windows, ShellMessages::welcome);

    settings.login = ask(windows, ShellMessages::loginInput);
    if (settings.login.isEmpty()) {
        Boxes::show(windows, ShellMessages::noLogin);
        return false;
    }

    settings.password = ask(windows, ShellMessages::passwordInput);
    if (settings.password.isEmpty()) {
        Boxes::show(windows, ShellMessages::noPassword);
        return false;
    }

    askUpdatePreference(settings, windows);
    settings.updateServer = session.context.publicUpdateHost;

    if (!SettingsFile::save(session)) {
        Boxes::show(windows, ShellMessages::noFile);
        return false;
    }
    return true;
}

void configure(Session &session)
{
    Platform::WindowSystem &windows = session.windows;
    Settings &settings = session.settings;

    askUpdatePreference(settings, windows);
    // A failure here is not reported: the choice holds for the run and the
    // shutdown tries to write it again.
    SettingsFile::save(session);

    if (!Boxes::askYes(windows, ShellMessages::modifyQuestion))
        return;

    settings.login = askUntilGiven(windows, ShellMessages::loginInput);
    settings.password = askUntilGiven(windows, ShellMessages::passwordInput);

    Boxes::show(windows, SettingsFile::save(session) ? ShellMessages::updated : ShellMessages::notUpdated);
}

} // namespace AccountSetup
