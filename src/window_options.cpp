#include "window_options.h"

#include <QStringView>
#include <algorithm>
#include <array>

namespace WindowOptions {

namespace {

// Qt's options, each with one dash or two (QGuiApplication and QApplication).
constexpr std::array<QStringView, 26> withValue{u"platform",      u"platformpluginpath",
                                                u"platformtheme", u"plugin",
                                                u"qmljsdebugger", u"qwindowgeometry",
                                                u"qwindowicon",   u"qwindowtitle",
                                                u"session",       u"style",
                                                u"stylesheet",    u"display",
                                                u"geometry",      u"name",
                                                u"title",         u"visual",
                                                u"ncols",         u"fn",
                                                u"font",          u"bg",
                                                u"background",    u"fg",
                                                u"foreground",    u"btn",
                                                u"button",        u"inputstyle"};
constexpr std::array<QStringView, 8> alone{u"reverse", u"widgetcount", u"nograb", u"dograb",
                                           u"sync",    u"cmap",        u"im",     u"testability"};

// The name of a one- or two-dash option, without its dashes and any "=value".
QStringView optionName(QStringView argument)
{
    QStringView name = argument.sliced(argument.startsWith(u"--") ? 2 : 1);
    const qsizetype equals = name.indexOf(u'=');
    return equals < 0 ? name : name.first(equals);
}

bool among(QStringView name, const auto &names)
{
    return std::find(names.cbegin(), names.cend(), name) != names.cend();
}

} // namespace

QStringList withoutWindowOptions(const QStringList &arguments)
{
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (i == 0 || argument.size() < 2 || !argument.startsWith(u'-') || argument == QLatin1String("--")) {
            kept.append(argument);
            continue;
        }
        const QStringView name = optionName(argument);
        // macOS's process serial number, and the user defaults it may pass as "-Key value".
        if (argument.startsWith(QLatin1String("-psn_")))
            continue;
        if (!argument.startsWith(QLatin1String("--")) && (name.startsWith(u"NS") || name.startsWith(u"Apple"))) {
            ++i;
            continue;
        }
        if (among(name, alone))
            continue;
        if (among(name, withValue)) {
            if (!argument.contains(u'='))
                ++i;
            continue;
        }
        kept.append(argument);
    }
    return kept;
}

} // namespace WindowOptions
