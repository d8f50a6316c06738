#pragma once

#include <QLabel>

class QProgressBar;
class QPushButton;

// One running content download: its elided name, its progress and a cancel button.
class KXDownloadItem : public QLabel
{
    Q_OBJECT

public:
    KXDownloadItem(const QString &productId, const QString &file, QWidget *parent = nullptr);

    QString getProductID() const { return m_productId; }
    QString getDwonloadFile() const { return m_file; }
    // The name, elided at the right to the name label's width; the tool tip has it whole.
    void setDownloadItemName(const QString &name);
    // The bar's maximum (set only when it differs).
    void setDownloadSize(int total);
    void setCurrentDownloadProgress(int progress);
    int currentDownloadProgress() const;
    QString shownName() const;
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    void sigCancelDownload(const QString &productId, const QString &file);

private:
    QString m_productId;
    QString m_file;
    QLabel *m_name = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_cancel = nullptr;
};
