#pragma once

#include <QString>
#include <QtGlobal>

class QNetworkReply;

// How much of a network server's answer is read. Documents (update and firmware information,
// lists, account answers, icons, web pages) are small; a server that sends more is refused
// once the limit is passed, instead of being held in memory whole. Shared by Trevix and
// Flashwright.
namespace AnswerLimit {

constexpr qint64 kDocumentBytes = 1024 * 1024;

// The refusal every reader shows: "The server's answer is larger than 1 MiB; it was not read."
QString refusal(qint64 maxBytes);
// "1 MiB", "64 KiB", "100 bytes".
QString sizeText(qint64 bytes);

// Watches a reply: it is aborted as soon as its announced length or the bytes received pass
// maxBytes, and exceeded() is true for it from then on.
void watch(QNetworkReply *reply, qint64 maxBytes = kDocumentBytes);
bool exceeded(const QNetworkReply *reply);

} // namespace AnswerLimit
