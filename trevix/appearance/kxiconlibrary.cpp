#include "appearance/kxiconlibrary.h"

#include "common/languageutilities.h"

#include <QCloseEvent>

KXIconLibrary::KXIconLibrary(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("KXIconLibrary"));
    setWindowTitle(LanguageUtilities::instance()->getTranslation(QStringLiteral("IconLibrary"), QStringLiteral("图标库")));
    resize(800, 560);
}

void KXIconLibrary::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    emit sigReleaseIconLibrary();
}
