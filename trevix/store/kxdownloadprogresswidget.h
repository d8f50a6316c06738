#pragma once

#include <QPoint>
#include <QWidget>

// The download list panel the right tool bar opens under its download button. Its rows come
// with the store component; this holds where it is shown.
class KXDownloadProgressWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KXDownloadProgressWidget(QWidget *parent = nullptr);

public slots:
    // Shows the panel with its top left corner at that point (global coordinates).
    void showDownloadProgressWidget(int x, int y);

signals:
    void sigCancelDownload(const QString &productId, const QString &file);
};
