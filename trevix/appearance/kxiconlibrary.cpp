#include "appearance/kxiconlibrary.h"

#include "common/languageutilities.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QCloseEvent>
#include <QFileInfo>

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

bool KXIconLibrary::readPack(const QString &pack, const QString &location, IconPack &read)
{
    const QFileInfo given(pack);
    const QString path = given.isAbsolute() ? given.absoluteFilePath() : QDir(location).filePath(pack);
    const QFileInfo folder(path);
    if (pack.isEmpty() || !folder.isDir()) {
        qWarning().noquote() << "Icon pack cannot be loaded:" << path;
        return false;
    }
    read.name = folder.fileName();
    read.path = folder.absoluteFilePath();
    read.iconCount = 0;
    static const QStringList pictures{QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
                                      QStringLiteral("*.gif"), QStringLiteral("*.svg"), QStringLiteral("*.webp")};
    QDirIterator it(read.path, pictures, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++read.iconCount;
    }
    return true;
}

void KXIconLibrary::loadIconPack(const QString &pack, const QString &location, bool fromLibrary)
{
    Q_UNUSED(fromLibrary)
    IconPack read;
    if (!readPack(pack, location, read))
        return;
    for (const IconPack &listed : std::as_const(m_packs))
        if (listed.name == read.name && listed.path == read.path)
            return;
    m_packs.append(read);
}

void KXIconLibrary::requestUpadteIconPack(const QString &pack, const QString &location)
{
    IconPack read;
    if (!readPack(pack, location, read))
        return;
    for (IconPack &listed : m_packs) {
        if (listed.name == read.name && listed.path == read.path) {
            listed = read;
            return;
        }
    }
}
