#pragma once

#include <QString>

namespace StoreNames {

// Whether a name a web page or a list gives for a file or folder is one plain component:
// not empty, no "/", "\", "..", NUL, no leading "." and at most 255 characters.
inline bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/'))
           && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String("..")) && !name.contains(QChar(0))
           && name.size() <= 255;
}

} // namespace StoreNames
