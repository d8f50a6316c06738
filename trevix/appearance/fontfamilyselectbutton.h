#pragma once

#include <QString>

// The font chooser of the title editor. For now only what start-up needs of it: the fonts
// that come with the program and the default family.
class FontFamilySelectButton
{
public:
    // Registers every font below ":/fonts" with the application font database; the first
    // one registered becomes the default.
    static void initExternalFont();

    // The default font's first family, else the current application font's family.
    static QString getDefaultFontFamilyName();
};
