#include "web_pages.h"

#include <QUrl>

namespace WebPages {

namespace {

constexpr QStringView passwordParameter = u"&password=";

const WebPage &column(const WebPageSet &pages, Control control)
{
    switch (control) {
    case Control::Upload:
        return pages.upload;
    case Control::Logo:
        return pages.logo;
    case Control::PriceInfo:
        return pages.priceInfo;
    case Control::Estimate:
        return pages.estimate;
    }
    return pages.logo;
}

// Everything outside the unreserved characters becomes %XX of its UTF-8 bytes.
QString queryValue(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

const WebPage *find(const ApplicationProfile *application, Control control)
{
    if (!application)
        return nullptr;
    const WebPage &page = column(application->pages, control);
    return page.path.isEmpty() ? nullptr : &page;
}

QString address(const WebPage &page, const QString &webHost, const QString &login, const QString &password)
{
    QString result = page.scheme.toString() + u"://" + webHost + page.path;
    if (page.carriesAccount)
        result += queryValue(login) + passwordParameter + queryValue(password);
    return result;
}

} // namespace WebPages
