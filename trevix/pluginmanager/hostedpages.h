#pragma once

#include <QString>
#include <QUrl>

// Pages that Trevix shows itself (the keyboards' configuration pages in the data folder's
// "keyboardWeb") are served to the embedded browser under a scheme of the program's own and a
// host made at random for each run, never as file addresses: their Origin, "trevix-page://"
// and that host, is one no other page can send, so the plug-in server can tell them apart
// from plug-in pages, other local files and the pages of the user's browser.
namespace HostedPages {

inline constexpr char kScheme[] = "trevix-page";

// The host of this run's addresses: random, the same for the whole run.
QString host();
// What the pages send as their Origin.
QString origin();
// The address of a file in a served folder (with the same path below the data folder); an
// empty address for any other file.
QUrl addressOf(const QString &localFile);
// The file an address of this run names; empty when the address is another's, or leaves the
// served folders (also through a link), or names no file.
QString localFileOf(const QUrl &address);
// The address as the log and messages may show it: a page of this scheme without its host,
// since whoever reads the host could claim the pages' origin; any other address unchanged.
QString shownAddress(const QUrl &address);

} // namespace HostedPages
