#pragma once

// Signs the YouTube pane in through its login button, the stand-in's consent page and the
// redirect, as a user's browser would: the consent address is the one handed to the desktop.
#include "streamingpanes/youtubepluginwidget.h"
#include "testenvironment.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

// The YouTube client's configuration against the Google stand-in at base. The sign-in
// redirect takes any free port: the client binds it once and names it in the consent address.
inline YouTube::Configuration youTubeStandInConfiguration(const QString &base)
{
    YouTube::Configuration configuration;
    configuration.clientId = QStringLiteral("client-id");
    configuration.clientSecret = QStringLiteral("client-secret");
    configuration.authorizationUrl = QUrl(base + QStringLiteral("/consent"));
    configuration.tokenUrl = QUrl(base + QStringLiteral("/token"));
    configuration.googleApiUrl = QUrl(base);
    configuration.youtubeApiUrl = QUrl(base + QStringLiteral("/"));
    configuration.redirectPort = 0;
    return configuration;
}

inline bool signInYouTubePane(YouTubePluginWidget &pane, QList<QUrl> &opened)
{
    QTest::mouseClick(pane.findChild<QPushButton *>("youTubeLogin"), Qt::LeftButton);
    if (!TestEnvironment::processEventsUntil([&] { return !opened.isEmpty(); }, 10000))
        return false;
    const QUrl consent = opened.takeLast();
    const QUrlQuery query(consent);
    QUrl redirect(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
    redirect.setQuery(QStringLiteral("code=the-code&state=%1")
                          .arg(QString::fromLatin1(
                              QUrl::toPercentEncoding(query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded)))));
    QNetworkAccessManager browser;
    std::unique_ptr<QNetworkReply> reply(browser.get(QNetworkRequest(redirect)));
    TestEnvironment::processEventsUntil([&] { return reply->isFinished(); }, 10000);
    auto *logout = pane.findChild<QPushButton *>("youTubeLogout");
    return TestEnvironment::processEventsUntil([&] { return !logout->isHidden(); }, 10000);
}
