#pragma once

#include <QSet>
#include <QString>

// What the support controls share: the edition's pages and the facts their rules read.
namespace SupportPages {
// The edition id, read anew at each use.
QString edition();
// Whether the edition id is exactly `id`.
bool is(const char *id);
// The rule the strip's controls share: an edition in `hidden` hides, one in `shown` shows,
// any other gets `fallback`.
bool decide(const QSet<QString> &hidden, const QSet<QString> &shown, bool fallback);
// Whether the interface language of the edition is exactly "zh_CN" ("zh_HK" is not).
bool isSimplifiedChineseInterface();
// Whether a model key belongs to the Varnok keyboard family.
bool isVarnok(const QString &modelKey);
// Opens host + pathAndQuery for the edition's support value hostKey; an edition without that
// value logs it and opens nothing.
bool openEditionPage(const QString &hostKey, const QString &pathAndQuery);
// Opens host + prefix + value + suffix, where host and value are two support values of the
// edition (a profile number, a server or subreddit name); both must be there.
bool openComposedPage(const QString &hostKey, const QString &prefix, const QString &valueKey, const QString &suffix = {});
// "QPushButton { border-image: url(normal); background-color: rgb(45, 45, 45);  }QPushButton:hover
// { border-image: url(hover); }"; an empty hover means the normal image.
QString buttonStyle(const QString &normal, const QString &hover = {});
} // namespace SupportPages
