#pragma once

#include <QString>

// The MD5 of a downloaded firmware file, read in 1 MiB pieces so memory stays flat.
class md5Check
{
public:
    static md5Check &instance();
    // 32 lower-case hex digits; empty when the file cannot be opened.
    QString fileMd5(const QString &path) const;
    // The document's md5 may be written in either case: compared ignoring it.
    static bool sameMd5(const QString &fileMd5, const QString &expected);
};
