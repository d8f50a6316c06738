// The website icon chain of the icon preview: the site's page over https and http, the icon
// link in it, the site's "/favicon.ico", each one GET on the preview's own manager.
#include "inputwidgets/kxactionpropertyinspectorlabel.h"

#include "keys/kxactioncanvaslabel.h"
#include "keys/keyactionsettings.h"
#include "keys/keymodel.h"
#include "os/answerlimit.h"
#include "store/download/downloader.h"

#include <QBuffer>
#include <QDebug>
#include <QFileInfo>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

int &requestTimeout()
{
    static int milliseconds = 10000;
    return milliseconds;
}

const QString kHttp = QStringLiteral("http://");
const QString kWebsiteIconPrefix = QStringLiteral("website-");
const QString kHttps = QStringLiteral("https://");

QString schemePrefix(const QString &urlText)
{
    if (urlText.startsWith(kHttp))
        return kHttp;
    if (urlText.startsWith(kHttps))
        return kHttps;
    return QString();
}

// The icon address of the first accepted icon link of a page, empty when there is none.
QString iconLink(const QString &page)
{
    static const QStringList openings{
        QStringLiteral("link rel=\"shortcut icon\""),
        QStringLiteral("link rel=\"icon\""),
        QStringLiteral("link rel=\"apple-touch-icon\""),
        QStringLiteral("link data-rh=\"true\" rel=\"apple-touch-icon\""),
    };
    for (const QString &piece : page.split(QLatin1Char('<'))) {
        bool accepted = false;
        for (const QString &opening : openings)
            accepted = accepted || piece.startsWith(opening);
        if (!accepted)
            continue;
        const QStringList attribute = piece.split(QStringLiteral("href="));
        if (attribute.size() < 2)
            continue;
        const QStringList quoted = attribute.at(1).split(QLatin1Char('"'));
        if (quoted.size() > 1 && !quoted.at(1).isEmpty())
            return quoted.at(1);
    }
    return QString();
}

bool fetchableScheme(const QUrl &url)
{
    // A text without a scheme fails like an unreachable site and leads on to "https://".
    const QString scheme = url.scheme();
    return scheme.isEmpty() || scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

void KXActionPropertyInspectorLabel::setWebIconRequestTimeout(int milliseconds) { requestTimeout() = milliseconds; }

bool KXActionPropertyInspectorLabel::isWebsiteIconName(const QString &imageName)
{
    return QFileInfo(imageName).fileName().startsWith(kWebsiteIconPrefix);
}

bool KXActionPropertyInspectorLabel::keyShowsUserIcon() const
{
    KXActionCanvasLabel *key = actionCanvasLabel.data();
    if (!key)
        return false;
    const QString image = key->getImage(key->getState(-2), false, -2);
    if (image.isEmpty() || isWebsiteIconName(image))
        return false;
    return key->canResetImage();
}

QString KXActionPropertyInspectorLabel::hostWithPort(const QUrl &url)
{
    const QString host = url.host(QUrl::FullyDecoded);
    if (host.isEmpty() || url.port() < 0)
        return host;
    // An IPv6 host keeps its brackets once a port follows it.
    const QString shown = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return shown + QLatin1Char(':') + QString::number(url.port());
}

void KXActionPropertyInspectorLabel::tryToGetWebUrlIconUseLink(const QString &webUrl, QString prePrefix)
{
    // A typed address starts a new chain for the key bound now.
    webIconKey = actionCanvasLabel;
    startWebIconStep(webUrl, prePrefix, true, false, 0);
}

void KXActionPropertyInspectorLabel::tryToGetWebUrlIcon(const QString &webUrl, QString prePrefix, bool addIco)
{
    webIconKey = actionCanvasLabel;
    startWebIconStep(webUrl, prePrefix, false, addIco, 0);
}

void KXActionPropertyInspectorLabel::startWebIconStep(const QString &url, const QString &prePrefix, bool pageStep,
                                                      bool addIco, int steps)
{
    KXActionCanvasLabel *key = actionCanvasLabel.data();
    if (!key || key != webIconKey.data() || !key->isSupportGetWebIcon())
        return;
    if (steps >= kMaxWebIconSteps) {
        qWarning() << "Website icon search stopped after" << kMaxWebIconSteps << "requests";
        return;
    }
    {
        Downloader probe;
        if (!probe.checkIsNetworkOnline())
            return;
    }
    const QString urlText = addIco ? url + QStringLiteral("/favicon.ico") : url;
    const QUrl target(urlText, QUrl::TolerantMode);
    delete webIconManager;
    webIconManager = new QNetworkAccessManager;
    const int itemIndex = pageStep ? key->model().settings().selectedItem() : -1;
    // Another scheme is never fetched: the step fails at once and the chain moves on.
    QNetworkRequest request(fetchableScheme(target) ? target : QUrl());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxWebIconSteps);
    request.setTransferTimeout(requestTimeout());
    QNetworkReply *reply = webIconManager->get(request);
    // A body past the limit is no icon: the step ends as a failed one.
    AnswerLimit::watch(reply, kMaxWebIconBodyBytes);
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &next) {
        if (next.scheme() != QLatin1String("http") && next.scheme() != QLatin1String("https"))
            reply->abort();
    });
    connect(webIconManager, &QNetworkAccessManager::finished, this,
            [this, urlText, prePrefix, pageStep, itemIndex, steps](QNetworkReply *finished) {
                onWebIconReply(finished, urlText, prePrefix, pageStep, itemIndex, steps + 1);
            });
}

void KXActionPropertyInspectorLabel::onWebIconReply(QNetworkReply *reply, const QString &requested,
                                                    const QString &prePrefix, bool pageStep, int itemIndex, int steps)
{
    KXActionCanvasLabel *key = actionCanvasLabel.data();
    if (!key || key != webIconKey.data())
        return;
    // A text Qt cannot parse as a URL ("127.0.0.1:8080/page") comes back as an empty URL:
    // the chain goes on with the text that was asked for.
    const bool lost = reply->url().toString().isEmpty();
    const QUrl replyUrl = lost ? QUrl(requested, QUrl::TolerantMode) : reply->url();
    const QString urlText = lost ? requested : replyUrl.toString();
    const QString prefix = schemePrefix(urlText);
    const bool failed = reply->error() != QNetworkReply::NoError;
    if (AnswerLimit::exceeded(reply))
        qWarning().noquote() << "Website icon" << replyUrl.toString(QUrl::RemoveQuery) << AnswerLimit::refusal(kMaxWebIconBodyBytes);
    const QByteArray body = failed ? QByteArray() : reply->read(kMaxWebIconBodyBytes + 1);
    const auto next = [this, steps](const QString &url, const QString &carried, bool page, bool addIco) {
        QTimer::singleShot(0, this, [this, url, carried, page, addIco, steps] {
            startWebIconStep(url, carried, page, addIco, steps);
        });
    };

    if (!pageStep) {
        if (!failed) {
            decodeWebIcon(body, urlText);
        } else if (prefix.isEmpty()) {
            next(kHttps + urlText, QString(), false, false);
        } else if (prefix == kHttps && prePrefix != kHttps) {
            next(kHttp + urlText.mid(8), kHttps, false, false);
        } else {
            decodeWebIcon(QByteArray(), urlText);
        }
        return;
    }

    key->webIconItemIndex = itemIndex;
    if (!failed) {
        const QString page = QString::fromUtf8(body);
        if (!page.contains(QLatin1String("</html>"))) {
            decodeWebIcon(body, urlText);
            return;
        }
        const QString link = iconLink(page);
        if (!link.isEmpty()) {
            // Relative addresses resolve against the page ("/i.png", "../i.png", "i.png").
            const QString icon = schemePrefix(link).isEmpty() ? replyUrl.resolved(QUrl(link)).toString() : link;
            next(icon, prefix, true, false);
            return;
        }
    }
    if (prefix.isEmpty())
        next(kHttps + urlText, QString(), true, false);
    else if (prefix == kHttps && prePrefix != kHttps)
        next(kHttp + urlText.mid(8), kHttps, true, false);
    else
        next(hostWithPort(replyUrl), prefix, false, true);
}

void KXActionPropertyInspectorLabel::decodeWebIcon(const QByteArray &body, const QString &urlText)
{
    KXActionCanvasLabel *key = actionCanvasLabel.data();
    if (!key)
        return;
    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage image;
    if (urlText.endsWith(QLatin1String(".ico"))) {
        const int count = reader.imageCount();
        if (count > 0 && reader.jumpToImage(count - 1))
            image = reader.read();
    } else {
        const QSize size = reader.size();
        if (size.width() <= kMaxPictureSide && size.height() <= kMaxPictureSide)
            image = reader.read();
    }
    if (image.isNull()) {
        // A site without an icon: the key shows its action's own image again, not the icon
        // of the site it named before.
        qInfo().noquote() << "No website icon found at" << urlText << "- the key shows its action's image";
        key->resetImage();
        return;
    }
    storePixmap(QPixmap::fromImage(image), QStringLiteral("png"), false, kWebsiteIconPrefix);
}
