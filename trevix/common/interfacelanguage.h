#pragma once

#include <QString>

// The language the interface speaks for this run, chosen once at start: the UI text tables
// (LanguageUtilities), the texts that pass through Qt's own translation (our tr() texts,
// compiled in as ":/translations/trevix_<code>.qm", and Qt's own: standard buttons, the
// file and colour dialogs, the edit fields' menus) and the direction of the layout, right
// to left for a language written that way (Arabic). A change of language takes a restart.
class InterfaceLanguage
{
public:
    InterfaceLanguage() = delete;

    // Loads the edition's tables and makes the stored language (Utilities::getLanguageString)
    // the interface's, with its Qt translations and layout direction; a language whose table
    // is missing leaves English. Returns the code in use. Called again, it replaces the
    // translators it installed before.
    static QString start(const QString &edition);

    // The side where a line of text ends, as style sheets name it: "right", or "left" in a
    // right-to-left interface (where a drop-down's arrow goes).
    static QString trailingSide();
};
