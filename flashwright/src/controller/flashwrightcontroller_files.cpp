// Files of the controller: log lines, folders and the last chooser folder.
#include "flashwrightcontroller.h"

#include <QDebug>
#include <QDir>
#include <QFile>

#include "widgets/textwindow.h"

bool FlashwrightController::appendToFile(const QString &filePath, const QString &content)
{
    return TextWindow::appendToFile(filePath, content);
}

QString FlashwrightController::loadLastDir() const
{
    QFile file(lastFolderFile);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll()).trimmed();
}

void FlashwrightController::saveLastDir(const QString &folder)
{
    QDir().mkpath(QFileInfo(lastFolderFile).absolutePath());
    QFile file(lastFolderFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(folder.toUtf8());
}
