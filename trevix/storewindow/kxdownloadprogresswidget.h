#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

class KXDownloadItem;
class QLabel;
class QVBoxLayout;

// The download list panel the right tool bar opens under its download button: a row per
// running store download, with its progress and a cancel button.
class KXDownloadProgressWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KXDownloadProgressWidget(QWidget *parent = nullptr);

    KXDownloadItem *downloadItem(const QString &productId) const;
    int downloadCount() const { return int(m_rows.size()); }

public slots:
    // Shows the panel with its top left corner at that point.
    void showDownloadProgressWidget(int x, int y);
    void addDownloadItem(const QString &productId, const QString &name, const QString &file);
    void updateDownloadProgress(const QString &productId, int progress, int total);
    void removeDownloadItem(const QString &productId);

signals:
    void sigCancelDownload(const QString &productId, const QString &file);

private:
    void updateEmptyNote();

    QVBoxLayout *m_rowsLayout = nullptr;
    QLabel *m_empty = nullptr;
    QHash<QString, QPointer<KXDownloadItem>> m_rows;
};
