#include "web_actions.h"

#include "base/base_directory.h"
#include "base/boxes.h"
#include "base/session.h"
#include "links_messages.h"
#include "platform/desktop_opener.h"
#include "platform/files.h"
#include "platform/window_system.h"
#include "web_pages.h"

namespace WebActions {

namespace {

// Reads the application and the account at the moment of the press; before
// an application has been chosen nothing opens.
void openPage(Session &session, WebPages::Control control)
{
    const WebPage *page = WebPages::find(session.application, control);
    if (!page)
        return;
    session.opener.open(
        WebPages::address(*page, session.context.webHost, session.settings.login, session.settings.password));
}

QString aboutText(const Platform::AppContext &context)
{
    return LinksMessages::aboutNameIndent + LinksMessages::aboutName + context.programVersion + u'\n' +
           LinksMessages::copyrightLine + u'\n' + LinksMessages::aboutHostIndent + context.webHost;
}

} // namespace

void upload(Session &session)
{
    openPage(session, WebPages::Control::Upload);
}

void logo(Session &session)
{
    openPage(session, WebPages::Control::Logo);
}

void priceInfo(Session &session)
{
    openPage(session, WebPages::Control::PriceInfo);
}

void estimate(Session &session)
{
    openPage(session, WebPages::Control::Estimate);
}

void about(Session &session)
{
    Boxes::show(session.windows, {LinksMessages::aboutTitle, aboutText(session.context)});
}

// The guide does not depend on the application, so it opens also before one is chosen.
void readHelp(Session &session)
{
    const QString guide = session.context.baseDirectory + BaseDirectory::guideFile;
    if (Platform::Files::fileSize(guide) > 0) {
        session.opener.open(guide);
        return;
    }
    Boxes::show(session.windows, LinksMessages::guideMissing);
}

} // namespace WebActions
