// The command-line grammar as the parser sees it, including the forms that open the window.
#include <gtest/gtest.h>

#include <vector>

#include "startup/checkandapplyrunparams.h"

namespace {

checkAndApplyRunParams parse(const std::vector<const char *> &arguments)
{
    QList<QByteArray> list;
    for (const char *argument : arguments)
        list.append(QByteArray(argument));
    return checkAndApplyRunParams(list);
}

struct ParseCase
{
    std::vector<const char *> arguments;
    const char *errorCode;
    const char *errorMessage;
};

class RejectedCommandLine : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(RejectedCommandLine, GivesItsCodeAndMessage)
{
    const checkAndApplyRunParams params = parse(GetParam().arguments);
    EXPECT_EQ(params.errorCode.toStdString(), GetParam().errorCode);
    EXPECT_EQ(params.errorMessage.toStdString(), GetParam().errorMessage);
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, RejectedCommandLine,
    ::testing::Values(
        ParseCase{{"TrevixUpDate"}, "INVALID_ARGUMENT", "TrevixUpDate requires a device name."},
        ParseCase{{"TrevixUpDate", ""}, "INVALID_ARGUMENT", "TrevixUpDate requires a device name."},
        ParseCase{{"TrevixUpDate", "Lubrec", "   "}, "INVALID_LANGUAGE", "TrevixUpDate trailing argument cannot be empty."},
        ParseCase{{"TrevixUpDate", "Lubrec", "SN", "de", "hide"}, "INVALID_ARGUMENT",
                  "TrevixUpDate format is: device [serial] [hide|language]."},
        ParseCase{{"TrevixUpDate", "Lubrec", "hide", "de"}, "INVALID_ARGUMENT", "hide must be the last TrevixUpDate argument."},
        ParseCase{{"TrevixUpDate", "Lubrec", " ", "de"}, "INVALID_ARGUMENT", "TrevixUpDate serial number cannot be empty."},
        ParseCase{{"TrevixUpDate", "Lubrec", "SN", "xx"}, "INVALID_LANGUAGE",
                  "The last TrevixUpDate argument must be hide or a supported language code."},
        ParseCase{{"DovrinUpDate", "0x1015", "21832", "SN"}, "INVALID_VPID", "DovrinUpDate requires decimal PID and VID arguments."},
        ParseCase{{"DovrinUpDate", "-1", "21832", "SN"}, "INVALID_VPID", "DovrinUpDate requires decimal PID and VID arguments."},
        ParseCase{{"DovrinUpDate", "65536", "21832", "SN"}, "INVALID_VPID", "DovrinUpDate requires decimal PID and VID arguments."},
        ParseCase{{"DovrinUpDate", "", "21832", "SN"}, "INVALID_VPID", "DovrinUpDate requires decimal PID and VID arguments."},
        ParseCase{{"DovrinUpDate", "41 17", "21832", "SN"}, "INVALID_VPID", "DovrinUpDate requires decimal PID and VID arguments."},
        // The id check comes before the misplaced-hide rule.
        ParseCase{{"DovrinUpDate", "0x1015", "hide", "SN", "hide"}, "INVALID_VPID",
                  "DovrinUpDate requires decimal PID and VID arguments."},
        ParseCase{{"DovrinUpDate", "4117"}, "INVALID_VPID", "DovrinUpDate requires decimal PID and VID arguments."},
        ParseCase{{"DovrinUpDate", "4117", "21832", "hide", "SN"}, "INVALID_ARGUMENT", "hide must be the last DovrinUpDate argument."},
        ParseCase{{"DovrinUpDate", "4117", "21832"}, "INVALID_ARGUMENT", "DovrinUpDate format is: PID VID serial [hide|language]."},
        ParseCase{{"DovrinUpDate", "4117", "21832", "SN", "de", "x"}, "INVALID_ARGUMENT",
                  "DovrinUpDate format is: PID VID serial [hide|language]."},
        ParseCase{{"DovrinUpDate", "4117", "21832", "hide"}, "INVALID_ARGUMENT", "DovrinUpDate requires a device serial number."},
        ParseCase{{"DovrinUpDate", "4117", "21832", "  "}, "INVALID_ARGUMENT", "DovrinUpDate requires a device serial number."},
        ParseCase{{"DovrinUpDate", "4117", "21832", "SN", "xx"}, "INVALID_LANGUAGE",
                  "The last DovrinUpDate argument must be hide or a supported language code."}));

TEST(CommandLine, ThirdArgumentIsALanguageOnlyWhenItIsASupportedCode)
{
    const checkAndApplyRunParams language = parse({"TrevixUpDate", "Lubrec", "zh_cn"});
    EXPECT_TRUE(language.errorCode.isEmpty());
    EXPECT_EQ(language.language, "zh_CN");
    EXPECT_TRUE(language.serial.isEmpty());

    const checkAndApplyRunParams serial = parse({"TrevixUpDate", "Lubrec", " xx "});
    EXPECT_TRUE(serial.errorCode.isEmpty());
    EXPECT_EQ(serial.serial, "xx");
    EXPECT_TRUE(serial.language.isEmpty());
}

TEST(CommandLine, HiddenModeFollowsTheLastArgumentInAnyCase)
{
    const checkAndApplyRunParams capitals = parse({"TrevixUpDate", "Lubrec", "HIDE"});
    EXPECT_TRUE(capitals.errorCode.isEmpty());
    EXPECT_TRUE(capitals.hidden);
    EXPECT_EQ(capitals.device, "Lubrec");
    EXPECT_TRUE(capitals.serial.isEmpty());

    // Hidden mode holds whatever the first argument is.
    EXPECT_TRUE(parse({"SomethingElse", "hide"}).hidden);
    EXPECT_FALSE(parse({"hide"}).hidden);
}

TEST(CommandLine, ModesAndTheirValues)
{
    const checkAndApplyRunParams dovrin = parse({"dovrinupdate", "4117", "21832", " SN1 ", "ZH_hk"});
    EXPECT_TRUE(dovrin.errorCode.isEmpty());
    EXPECT_TRUE(dovrin.dovrinMode);
    EXPECT_FALSE(dovrin.trevixMode);
    EXPECT_EQ(dovrin.pid, 4117);
    EXPECT_EQ(dovrin.vid, 21832);
    EXPECT_EQ(dovrin.serial, "SN1");
    EXPECT_EQ(dovrin.language, "zh_HK");

    const checkAndApplyRunParams lubrec = parse({"LUBRECUPDATE", "what", "ever", "de"});
    EXPECT_TRUE(lubrec.lubrecMode);
    EXPECT_TRUE(lubrec.errorCode.isEmpty());

    const checkAndApplyRunParams window = parse({"--KX-VERSION-HELPER", "1"});
    EXPECT_FALSE(window.lubrecMode || window.trevixMode || window.dovrinMode);
    EXPECT_TRUE(window.errorCode.isEmpty());

    const checkAndApplyRunParams full = parse({"TrevixUpDate", "Lubrec", "SN", "pt"});
    EXPECT_EQ(full.serial, "SN");
    EXPECT_EQ(full.language, "pt");
}

TEST(CommandLine, IdsAcceptDecimalZeroToFfffOnly)
{
    qint32 value = -1;
    EXPECT_TRUE(checkAndApplyRunParams::parseId(" 0 ", &value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(checkAndApplyRunParams::parseId("65535", &value));
    EXPECT_EQ(value, 65535);
    for (const char *bad : {"65536", "+5", "-0", "0x10", "1 2", "", "99999999999999999999999"})
        EXPECT_FALSE(checkAndApplyRunParams::parseId(bad, &value)) << bad;
}

} // namespace
