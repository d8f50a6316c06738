#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class Downloader;

// Fetches one small document (update or firmware information) with the downloader, without
// blocking the GUI thread: the document goes to a file of the work folder and is read back.
// Only https addresses are fetched, and at most AnswerLimit::kDocumentBytes (1 MiB) of an
// answer is read: a larger one fails with the limit's message.
class UpdateDocumentFetch : public QObject
{
    Q_OBJECT

public:
    explicit UpdateDocumentFetch(QObject *parent = nullptr);

    // False (and nothing emitted) while a fetch runs; otherwise ends in exactly one of the
    // signals, also for an address that is not https.
    bool fetch(const QString &address, const QString &targetPath);
    bool isRunning() const { return m_running; }
    Downloader *downloader() const { return m_downloader; }

signals:
    void sigFetched(const QByteArray &document);
    void sigFailed(const QString &error);

private:
    void finish(bool ok, const QString &error);

    Downloader *m_downloader = nullptr;
    QString m_target;
    bool m_running = false;
};
