#include "kxlibrary/hotkeykeyvaluehandler.h"
#include "kxlibrary/keycodetable.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

QStringList menuNames()
{
    QStringList names;
    for (char c = '0'; c <= '9'; ++c)
        names << QString(QLatin1Char(c));
    for (char c = 'A'; c <= 'Z'; ++c)
        names << QString(QLatin1Char(c));
    names << QStringLiteral("\u2190") << QStringLiteral("\u2192") << QStringLiteral("\u2191") << QStringLiteral("\u2193");
    names << QStringList{"Tap", "Space", "Esc", "Return", "Backspace", "Home", "End", "PgUp", "PgDown", "Help", "Del"};
    for (int i = 0; i <= 9; ++i)
        names << QStringLiteral("NumPad %1").arg(i);
    names << QStringList{"NumPad +", "NumPad -", "NumPad *", "NumPad /", "NumPad .", "NumPad Clear", "NumPad Enter"};
    for (int i = 1; i <= 20; ++i)
        names << QStringLiteral("F%1").arg(i);
    names << QStringList{"`", "-", "=", "[", "]", "\\", ";", "'", ",", ".", "/"};
    names << QStringList{"Shift", "Control", "Option", "Command", "R-Shift", "R-Control", "R-Option", "R-Command", "Fn"};
    return names;
}

} // namespace

TEST(HotkeyKeyValueHandler, EveryMenuNameHasAValueThatNamesItBack)
{
    HotkeyKeyValueHandler *table = HotkeyKeyValueHandler::instance();
    QSet<int> seen;
    for (const QString &name : menuNames()) {
        const int value = table->getValue(name);
        ASSERT_GE(value, 0) << name.toStdString();
        EXPECT_EQ(table->getKey(value), name);
        EXPECT_FALSE(seen.contains(value)) << "two names share value " << value;
        seen.insert(value);
    }
}

TEST(HotkeyKeyValueHandler, ValuesAreMacVirtualKeyCodes)
{
    HotkeyKeyValueHandler *table = HotkeyKeyValueHandler::instance();
    const QList<QPair<QString, int>> cases = {
        {"A", 0}, {"C", 8}, {"Return", 36}, {"Tap", 48}, {"Space", 49}, {"Esc", 53},
        {"Command", 55}, {"Shift", 56}, {"Option", 58}, {"Control", 59}, {"R-Command", 54},
        {"R-Shift", 60}, {"R-Option", 61}, {"R-Control", 62}, {"Fn", 63}, {"F1", 122},
        {"NumPad 0", 82}, {"NumPad Enter", 76}, {"Del", 117}, {"\u2190", 123}, {"\u2191", 126},
        {"Tab", 48}, {"L-Shift", 56}, {"l-command", 55},
    };
    for (const auto &c : cases)
        EXPECT_EQ(table->getValue(c.first), c.second) << c.first.toStdString();
    EXPECT_EQ(table->getValue(QStringLiteral("NoSuchKey")), -1);
    EXPECT_EQ(table->getValue(QString()), -1);
    EXPECT_EQ(table->getKey(999), QString());
    EXPECT_EQ(table->getKey(-4), QString());
}

TEST(HotkeyKeyValueHandler, ModifierGlyphsRoundTrip)
{
    HotkeyKeyValueHandler *table = HotkeyKeyValueHandler::instance();
    const QList<QPair<QString, int>> glyphs = {
        {"\u2318", 55}, {"R\u2318", 54}, {"\u2303", 59}, {"R\u2303", 62},
        {"\u21e7", 56}, {"R\u21e7", 60}, {"\u2325", 58}, {"R\u2325", 61},
    };
    for (const auto &g : glyphs) {
        EXPECT_EQ(table->getValue_Show(g.first), g.second);
        EXPECT_EQ(table->getKey_Show(g.second), g.first);
        EXPECT_TRUE(table->isModifiers(g.second));
    }
    EXPECT_EQ(table->getKey_Show(8), QStringLiteral("C"));
    EXPECT_EQ(table->getKey_Show(48), QStringLiteral("Tab"));
}

TEST(HotkeyKeyValueHandler, HardwareReportValues)
{
    HotkeyKeyValueHandler *table = HotkeyKeyValueHandler::instance();
    // Command+Shift+A as a keyboard report: GUI and Shift bits, usage 0x04.
    EXPECT_EQ(table->mapToHardwareModifiersKey(55), 0x08);
    EXPECT_EQ(table->mapToHardwareModifiersKey(56), 0x02);
    EXPECT_EQ(table->mapToHardwareModifiersKey(62), 0x10);
    EXPECT_EQ(table->mapToHardwareModifiersKey(54), 0x80);
    EXPECT_EQ(table->mapToHardwareModifiersKey(0), 0);
    EXPECT_EQ(table->mapToHardwareKey(0), 0x04);
    EXPECT_EQ(table->mapToHardwareKey(36), 0x28);
    EXPECT_EQ(table->mapToHardwareKey(122), 0x3A);
    EXPECT_EQ(table->mapToHardwareKey(82), 0x62);
    EXPECT_EQ(table->mapToHardwareKey(63), 0);
    // Caps Lock and Fn are no modifiers of the report; Fn and the volume keys are function keys.
    EXPECT_FALSE(table->isModifiers(57));
    EXPECT_FALSE(table->isModifiers(63));
    EXPECT_TRUE(table->isFunctionsKey(63));
    EXPECT_TRUE(table->isFunctionsKey(72));
    EXPECT_FALSE(table->isFunctionsKey(0));
    EXPECT_FALSE(table->isFunctionsKey(122));
}

TEST(HotkeyKeyValueHandler, EveryKeyWithAKeyboardUsageHasAKeysym)
{
    for (const KeyCodeEntry &entry : KeyCodeTable::entries()) {
        if (entry.hidUsage) {
            EXPECT_NE(entry.keysym, 0u) << entry.name;
        }
        EXPECT_EQ(KeyCodeTable::byValue(entry.value), &entry);
    }
    EXPECT_NE(KeyCodeTable::mediaKeysym(175), 0u);
    EXPECT_EQ(KeyCodeTable::mediaKeysym(180), 0u);
}
