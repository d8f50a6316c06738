#include "webengine/hostedpageschemehandler.h"

#include "pluginmanager/hostedpages.h"

#include <QBuffer>
#include <QFile>
#include <QMimeDatabase>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

void HostedPageSchemeHandler::registerScheme()
{
    const QByteArray name(HostedPages::kScheme);
    if (QWebEngineUrlScheme::schemeByName(name).name() == name)
        return;
    QWebEngineUrlScheme scheme(name);
    // "trevix-page://<host>/...": the host is part of the origin, and only this run knows it.
    // Not a local scheme: the engine would give local pages the opaque origin "null", which
    // every sandboxed frame sends as well.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setDefaultPort(QWebEngineUrlScheme::PortUnspecified);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void HostedPageSchemeHandler::installOn(QWebEngineProfile *profile)
{
    const QByteArray name(HostedPages::kScheme);
    if (!profile || profile->urlSchemeHandler(name))
        return;
    profile->installUrlSchemeHandler(name, new HostedPageSchemeHandler(profile));
}

void HostedPageSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    if (job->requestMethod() != QByteArrayLiteral("GET")) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const QString path = HostedPages::localFileOf(job->requestUrl());
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto *body = new QBuffer(job);
    body->setData(file.readAll());
    body->open(QIODevice::ReadOnly);
    job->reply(QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toUtf8(), body);
}
