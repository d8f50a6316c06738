// The local notification file the bell reads.
#include "account/kxuser.h"

#include "common/utilities.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include "common/checkedsavefile.h"
#include <QtDebug>

// Reads the whole cache, puts the new entry in front and writes everything back. Both signals are
// emitted only after commit() has succeeded, so listeners never hear of an entry that is not on
// disk.
void KXUser::saveLocalNotification(const QString &data, const QString &message, const QString &status, qint64 timestamp,
                                   const QString &title, const QString &type)
{
    const QString folder = Utilities::getAppDataLocation() + QStringLiteral("/data");
    const QString path = folder + QStringLiteral("/application_cache.json");
    QDir().mkpath(folder);
    QJsonObject cache;
    QFile existing(path);
    // A missing file is no error: cache stays empty and the file is created below. An existing
    // file that cannot be opened ends the call, since writing on would replace entries that were
    // never read.
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly)) {
            qWarning().noquote() << "Account: cannot read" << path << "; the notification was not saved.";
            return;
        }
        const QJsonDocument document = QJsonDocument::fromJson(existing.readAll());
        existing.close();
        // A file that is not ours stays as it is.
        if (!document.isObject()) {
            qWarning().noquote() << "Account:" << path << "is not a notification file; the notification was not saved.";
            return;
        }
        cache = document.object();
    }
    const QJsonObject notification{{QStringLiteral("data"), data},       {QStringLiteral("message"), message},
                                   {QStringLiteral("status"), status},   {QStringLiteral("timestamp"), timestamp},
                                   {QStringLiteral("title"), title},     {QStringLiteral("type"), type}};
    // A missing key gives an empty array, so the first entry needs no special case. With [B, A]
    // stored, saving C gives [C, B, A]. The array is a copy and has to be inserted again; other
    // keys of the object are kept.
    QJsonArray notifications = cache.value(QStringLiteral("notifications")).toArray();
    notifications.prepend(notification);
    cache.insert(QStringLiteral("notifications"), notifications);
    // Written whole or not at all: a crash mid-write keeps the old file.
    CheckedSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(cache).toJson(QJsonDocument::Indented)) < 0
        || !out.commit()) {
        qWarning().noquote() << "Account: cannot write" << path;
        return;
    }
    emit sigUpdateNotificationButtonState(true);
    emit sigLoadingMessageNotification(notification);
}
