#include "utilities.h"

#include <QFontDatabase>
#include <QGuiApplication>

QString Utilities::getSoftwareDefaultFontFamily()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QGuiApplication::font().family();
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}
