#pragma once

#include <QWidget>

// The icon library window. Its gallery comes with the appearance libraries; this holds the
// window and the signals the main window wires: closing it asks to be released.
class KXIconLibrary : public QWidget
{
    Q_OBJECT

public:
    explicit KXIconLibrary(QWidget *parent = nullptr);

signals:
    void sigReleaseIconLibrary();
    void sigUninstallIconLibrary(const QString &productId, const QString &path);
    void sigUpdateActionIcon(const QString &imagePath, bool isCustom);

protected:
    void closeEvent(QCloseEvent *event) override;
};
