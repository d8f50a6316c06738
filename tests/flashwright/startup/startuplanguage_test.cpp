// The UI language chosen at start-up from the launch mode, the saved setting and the locale.
#include <gtest/gtest.h>

#include "language/languageutilities.h"
#include "startup/checkandapplyrunparams.h"
#include "startup/flashwrightstartup.h"

namespace {

// One row of the table below: the first four fields are the inputs of the choice, the last the
// code it must give. An empty literal becomes an empty QString, the form in which an absent launch
// or saved language is passed.
struct LanguageCase
{
    bool launchMode;
    const char *launchLanguage;
    const char *saved;
    const char *locale;
    const char *expected;
};

class StartupLanguage : public ::testing::TestWithParam<LanguageCase>
{
};

TEST_P(StartupLanguage, Chooses)
{
    const LanguageCase &c = GetParam();
    // toStdString lets EXPECT_EQ compare by content with the C string and print both as text when
    // a row fails.
    EXPECT_EQ(LanguageUtilities::chooseStartupLanguage(c.launchMode, QString::fromUtf8(c.launchLanguage),
                                                       QString::fromUtf8(c.saved), QString::fromUtf8(c.locale),
                                                       checkAndApplyRunParams::supportedLanguages())
                  .toStdString(),
              c.expected);
}

// Traced rows: zh_TW and zh_MO both give zh_HK, pt_BR keeps just pt, and nl_NL has no supported
// match and falls back to en. The saved "EN" shows that case counts.
INSTANTIATE_TEST_SUITE_P(
    Choices, StartupLanguage,
    ::testing::Values(LanguageCase{false, "", "", "zh_TW", "zh_HK"}, LanguageCase{false, "", "", "zh_MO", "zh_HK"},
                      LanguageCase{false, "", "", "zh_SG", "zh_CN"}, LanguageCase{false, "", "", "pt_BR", "pt"},
                      LanguageCase{false, "", "", "fr_CA", "fr"}, LanguageCase{false, "", "", "nl_NL", "en"},
                      LanguageCase{false, "", "ja", "pt_BR", "ja"},
                      // An unsupported saved value leaves the choice to the locale.
                      LanguageCase{false, "", "EN", "ko_KR", "ko"},
                      // A launch language wins over the saved one and is the only source in launch modes.
                      LanguageCase{true, "de", "ja", "fr_FR", "de"}, LanguageCase{true, "", "ja", "fr_FR", "fr"},
                      LanguageCase{true, "xx", "ja", "C", "en"}));

TEST(StartupLanguage, UserLocaleIsReadBeforeStartUpSwitchesToCUtf8)
{
    // An empty LC_ALL or LC_MESSAGES counts as unset, so LANG decides here. Further down a filled
    // LC_ALL wins over the LANG that is still set.
    qputenv("LC_ALL", "");
    qputenv("LC_MESSAGES", "");
    qputenv("LANG", "pt_BR.UTF-8");
    EXPECT_EQ(FlashwrightStartup::userLocaleName(), "pt_BR");
    // Both the encoding and the modifier after the @ are cut off.
    qputenv("LC_ALL", "zh_TW.UTF-8@stroke");
    EXPECT_EQ(FlashwrightStartup::userLocaleName(), "zh_TW");
    qputenv("LC_ALL", "C.UTF-8");
    EXPECT_EQ(LanguageUtilities::chooseStartupLanguage(false, QString(), QString(), FlashwrightStartup::userLocaleName(),
                                                       checkAndApplyRunParams::supportedLanguages()),
              "en");
}

} // namespace
