/*
 * Turns a file download into a document in memory. fetch() starts the downloader, whose two end
 * signals lead to finish(); on success that reads the file, deletes it and emits the content.
 * m_running admits one fetch at a time.
 */
#include "store/updates/updatedocumentfetch.h"

#include "common/languageutilities.h"
#include "os/answerlimit.h"
#include "store/download/downloader.h"
#include "store/updates/updateinformation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

UpdateDocumentFetch::UpdateDocumentFetch(QObject *parent) : QObject(parent), m_downloader(new Downloader(this))
{
    // A document, never a package: a larger answer is refused, not read.
    m_downloader->setMaximumBytes(AnswerLimit::kDocumentBytes);
    connect(m_downloader, &Downloader::sigDownloadCompleted, this, [this] { finish(true, QString()); });
    connect(m_downloader, &Downloader::sigDownloadError, this,
            [this](QNetworkReply::NetworkError, const QString &error) { finish(false, error); });
}

bool UpdateDocumentFetch::fetch(const QString &address, const QString &targetPath)
{
    if (m_running)
        return false;
    m_running = true;
    m_target = targetPath;
    if (!UpdateInformation::isHttps(address)) {
        // Deferred to the event loop, so that sigFailed comes after fetch() has returned true, not
        // from inside the call.
        QTimer::singleShot(0, this, [this, address] {
            finish(false, LanguageUtilities::text("UpdateInfoNotHttps", QStringLiteral("The information address is not https: %1")).arg(address));
        });
        return true;
    }
    QDir().mkpath(QFileInfo(targetPath).absolutePath());
    // downloadAsync reports its refusals through sigDownloadError, which ends the fetch.
    m_downloader->downloadAsync(address, targetPath, true);
    return true;
}

void UpdateDocumentFetch::finish(bool ok, const QString &error)
{
    // An end signal that arrives when no fetch runs is dropped here. The flag is cleared before
    // emitting, so a receiver may start the next fetch at once.
    if (!m_running)
        return;
    m_running = false;
    if (!ok) {
        emit sigFailed(error);
        return;
    }
    QFile file(m_target);
    if (!file.open(QIODevice::ReadOnly)) {
        emit sigFailed(LanguageUtilities::text("UpdateInfoUnreadable", QStringLiteral("The information could not be read: %1")).arg(file.errorString()));
        return;
    }
    const QByteArray document = file.readAll();
    file.close();
    // Removed before the signal: a receiver that fetches to the same path again could otherwise
    // lose its new file.
    file.remove();
    emit sigFetched(document);
}
