// The pickers' texts are read in English throughout these tests.
#include "common/languageutilities.h"

#include <gtest/gtest.h>

namespace {

class EnglishTexts : public ::testing::Environment
{
public:
    void SetUp() override
    {
        LanguageUtilities::instance()->initLanguage(QStringLiteral(TREVIX_EDITION));
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
    }
};

const auto *const kEnglish = ::testing::AddGlobalTestEnvironment(new EnglishTexts);

} // namespace
