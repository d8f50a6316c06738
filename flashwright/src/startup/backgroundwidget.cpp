#include "backgroundwidget.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLocale>

#include "controller/bringtoforeground.h"
#include "controller/flashwrightcontroller.h"
#include "language/languageutilities.h"

BackgroundWidget::BackgroundWidget(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(800, 490);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
}

bool BackgroundWidget::isMainlandChina()
{
    return QLocale::system().territory() == QLocale::China;
}

void BackgroundWidget::closeEvent(QCloseEvent *event)
{
    if (controller && controller->isStepRunning()) {
        event->ignore();
        if (!controller->isHidden())
            bringToForeground::showWarningBox(
                flashwrightText("Upgrade running", QStringLiteral("An upgrade is running. Close Flashwright after it has finished.")),
                this);
        return;
    }
    event->accept();
    QCoreApplication::exit(0);
}
