#include "fontfamilyselectbutton.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QGuiApplication>

namespace {
QString g_defaultFamily;
}

void FontFamilySelectButton::initExternalFont()
{
    QDirIterator fonts(QStringLiteral(":/fonts"), {QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (fonts.hasNext()) {
        const int id = QFontDatabase::addApplicationFont(fonts.next());
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (g_defaultFamily.isEmpty() && !families.isEmpty())
            g_defaultFamily = families.first();
    }
}

QString FontFamilySelectButton::getDefaultFontFamilyName()
{
    return g_defaultFamily.isEmpty() ? QGuiApplication::font().family() : g_defaultFamily;
}
