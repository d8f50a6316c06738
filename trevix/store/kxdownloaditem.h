/*
 * A row widget that remembers which product and file it was made for.
 */
#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// One running content download: its name, its progress and a cancel button.
class KXDownloadItem : public QWidget
{
    Q_OBJECT

public:
    KXDownloadItem(const QString &productId, const QString &file, QWidget *parent = nullptr);

    QString productId() const { return m_productId; }
    QString file() const { return m_file; }
    void setName(const QString &name);
    void setTotal(int total);
    void setProgress(int progress);
    int progress() const;
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    // Carries no arguments: a receiver that serves several rows has to ask the sending row for
    // productId() and file().
    void sigCancelDownload();

private:
    QString m_productId;
    QString m_file;
    QLabel *m_name = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_cancel = nullptr;
};
