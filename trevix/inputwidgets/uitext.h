#pragma once

#include "common/languageutilities.h"

#include <QString>

// A UI text of the current language, with the text shown when no table has the key.
inline QString uiText(const QString &key, const QString &defaultText)
{
    return LanguageUtilities::instance()->getTranslation(key, defaultText, QString());
}
