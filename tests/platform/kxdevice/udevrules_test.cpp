// The shipped udev rule: well-formed lines, the same devices for hidraw and raw USB.
#include "testenvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>

// Sorts each line of the rule file in the source tree into one of four kinds (hidraw rule, USB
// rule, label, jump), then compares what was collected. Blank lines and comments are skipped.
TEST(UdevRules, EverySupportedDeviceGetsSeatAccessOnBothNodes)
{
    QFile file(TestEnvironment::sourceDir() + QStringLiteral("/platform/udev/70-trevix-devices.rules"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // ATTRS also looks at parent devices, which a hidraw node needs because the ids sit on its USB
    // parent; ATTR below reads the USB device itself. Both patterns are anchored and take
    // lower-case hex only, so a rule with "5548" matches but one with "33C3" does not.
    const QRegularExpression hidraw(QString::fromLatin1(
        R"re(^ATTRS\{idVendor\}=="([0-9a-f]{4})", ATTRS\{idProduct\}=="([0-9a-f]{4})", TAG\+="uaccess"$)re"));
    const QRegularExpression usb(QString::fromLatin1(
        R"re(^ATTR\{idVendor\}=="([0-9a-f]{4})", ATTR\{idProduct\}=="([0-9a-f]{4})", TAG\+="uaccess"$)re"));
    QSet<QString> hidrawIds, usbIds;
    QSet<QString> labels, gotos;
    for (const QString &raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (const auto m = hidraw.match(line); m.hasMatch()) {
            hidrawIds << m.captured(1) + ':' + m.captured(2);
        } else if (const auto m = usb.match(line); m.hasMatch()) {
            usbIds << m.captured(1) + ':' + m.captured(2);
        } else if (line.startsWith(QLatin1String("LABEL=\""))) {
            labels << line.section(QLatin1Char('"'), 1, 1);
        } else {
            // A device rule that fits neither pattern lands here and fails the test, unless it
            // holds a jump.
            ASSERT_TRUE(line.contains(QLatin1String("GOTO=\""))) << line.toStdString();
            gotos << line.section(QLatin1String("GOTO=\""), 1).section(QLatin1Char('"'), 0, 0);
        }
    }
    // Equal sets mean that an id present for one node type only fails here.
    EXPECT_EQ(hidrawIds, usbIds);
    EXPECT_GT(hidrawIds.size(), 150);
    for (const char *id : {"5548:1028", "0483:5750", "6603:1022", "5548:1025", "33c3:6677", "33c3:8899"})
        EXPECT_TRUE(hidrawIds.contains(QLatin1String(id))) << id;
    EXPECT_EQ(gotos, labels); // every jump has its label
}
