#pragma once

#include <QString>

// The language codes that translated files use (plug-in language files, the keyboards' web
// pages, the plug-in registration info): a UI language outside them is named "en" there.
namespace TranslatedFileCodes {

bool contains(const QString &code);
// The language the interface shows (LanguageUtilities' current one) as such a code. It can
// differ from the stored index's language: a table that could not be loaded leaves English.
QString ofInterface();

} // namespace TranslatedFileCodes
