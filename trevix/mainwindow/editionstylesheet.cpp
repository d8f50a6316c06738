/*
 * Picks a pane's style sheet by an exact, case-sensitive edition id, so "ondavis" gets the plain
 * sheet; read() does not fall back to the plain sheet when an edition's own cannot be opened.
 */
#include "mainwindow/editionstylesheet.h"

#include <QFile>

QString EditionStyleSheet::resourcePath(const QString &base, const QString &editionId)
{
    if (editionId == QLatin1String("GRAVOS_DECK"))
        return base + QStringLiteral("_GRAVOS_DECK.qss");
    if (editionId == QLatin1String("Ondavis"))
        return base + QStringLiteral("_Ondavis.qss");
    return base + QStringLiteral(".qss");
}

QString EditionStyleSheet::read(const QString &base, const QString &editionId)
{
    QFile file(resourcePath(base, editionId));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}
