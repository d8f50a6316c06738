/*
 * Makes the panel a Qt::Popup, which closes on a click outside it, and shows it at a given point.
 */
#include "store/kxdownloadprogresswidget.h"

KXDownloadProgressWidget::KXDownloadProgressWidget(QWidget *parent) : QWidget(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("KXDownloadProgressWidget"));
    resize(320, 240);
}

void KXDownloadProgressWidget::showDownloadProgressWidget(int x, int y)
{
    move(x, y);
    show();
    raise();
}
