#pragma once

// The program's language tables loaded, English chosen, for one test; they are dropped again
// when it ends, so the tests after it in the same program read the callers' default texts as
// before.
#include "common/languageutilities.h"
#include "edition/kxcoreconfiguration.h"

class EnglishInterface
{
public:
    EnglishInterface()
    {
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
    }
    ~EnglishInterface()
    {
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID(),
                                                    QStringLiteral(":/no-language-tables"));
    }
    EnglishInterface(const EnglishInterface &) = delete;
    EnglishInterface &operator=(const EnglishInterface &) = delete;
};
