#include "download/md5check.h"

#include <QCryptographicHash>
#include <QFile>

md5Check &md5Check::instance()
{
    static md5Check check;
    return check;
}

QString md5Check::fileMd5(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Md5);
    while (!file.atEnd())
        hash.addData(file.read(1048576));
    return QString::fromLatin1(hash.result().toHex());
}

bool md5Check::sameMd5(const QString &fileMd5, const QString &expected)
{
    return !fileMd5.isEmpty() && !expected.trimmed().isEmpty()
           && fileMd5.compare(expected.trimmed(), Qt::CaseInsensitive) == 0;
}
