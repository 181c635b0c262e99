#pragma once

#include <QString>
#include <QStringView>

// The texts of the check without a window around the boxes' own words, in one place.
namespace CheckReportMessages {

inline QString project(const QString &directory)
{
    return u"Project: " + directory;
}
inline QString scene(const QString &name)
{
    return u"Scene: " + name;
}
inline QString renamed(const QString &from, const QString &to)
{
    return u"   '" + from + u"' would be renamed to '" + to + u'\'';
}
// The rename an application's own text calls for has no box of its own.
inline constexpr QStringView applicationTextRemoved = u"Text its application adds removed from the scene name";

inline constexpr QStringView ready = u"Nothing to report: the project would be packed as it is.";
inline constexpr QStringView findings = u"The window would ask about or tell of the findings above before packing.";
inline constexpr QStringView refused = u"The project would be refused:";

} // namespace CheckReportMessages
