#pragma once

#include "base/application_profile.h"

#include <QString>

// The farm's web pages of the current application (in its profile) per control
// of the main window.
namespace WebPages {

enum class Control
{
    Upload,
    Logo,
    PriceInfo,
    Estimate,
};

// nullptr when no application has been chosen or its profile has no page for the control.
const WebPage *find(const ApplicationProfile *application, Control control);

// Scheme, "://", host and path; on the login page the login and the password
// follow percent-encoded, so that no character of theirs can change the query
// or split the address.
QString address(const WebPage &page, const QString &webHost, const QString &login, const QString &password);

} // namespace WebPages
