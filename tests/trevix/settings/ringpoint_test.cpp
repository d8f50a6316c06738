// The action ring's point on the Device page: the coordinate form (what it takes, what it
// tells) and the two radio buttons, with and without a bound device.
#include "devicecontrol/devicecontroller.h"
#include "settingsfixture.h"

#include "settings/coordinatesinfowidget.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString kPod = QStringLiteral("Orvo-Hadrix-Dialpod");
const QString kPodSerial = QStringLiteral("Orvo-Hadrix-Dialpod-1");
const QString kPointKey = QStringLiteral("ActionRingShowPoint/Orvo-Hadrix-DialpodOrvo-Hadrix-Dialpod-1");

QList<QPoint> points(const QSignalSpy &spy)
{
    QList<QPoint> told;
    for (const QList<QVariant> &call : spy)
        told.append(call.first().toPoint());
    return told;
}

} // namespace

class RingPointTest : public SettingsWindowTest
{
protected:
    QRadioButton *radio(const char *key)
    {
        const QString text = LanguageUtilities::text(key, QString());
        for (QRadioButton *button : window->findChildren<QRadioButton *>())
            if (button->text() == text)
                return button;
        return nullptr;
    }
};

TEST_F(RingPointTest, TheFormTellsEachChangedFieldAndCountsWhatDoesNotParseAsZero)
{
    CoordinatesInfoWidget form;
    EXPECT_EQ(form.width(), 220);
    QSignalSpy told(&form, &CoordinatesInfoWidget::sigPoint);

    // One pick changes both fields: first the new x with the old y, then both.
    form.SetPoint(QPoint(10, 20));
    form.SetPoint(QPoint(30, 40));
    EXPECT_EQ(points(told), (QList<QPoint>{{10, 0}, {10, 20}, {30, 20}, {30, 40}}));
    EXPECT_EQ(form.xEdit()->text(), QStringLiteral("30"));
    EXPECT_EQ(form.yEdit()->text(), QStringLiteral("40"));
    // The same point again changes no field and tells nothing.
    form.SetPoint(QPoint(30, 40));
    EXPECT_EQ(told.count(), 4);

    // Typed: digits within 0 to 10000 only.
    form.xEdit()->clear();
    QTest::keyClicks(form.xEdit(), QStringLiteral("12a"));
    EXPECT_EQ(form.xEdit()->text(), QStringLiteral("12"));
    form.yEdit()->selectAll();
    QTest::keyClicks(form.yEdit(), QStringLiteral("100000"));
    EXPECT_EQ(form.yEdit()->text(), QStringLiteral("10000"));
    EXPECT_EQ(told.last().first().toPoint(), QPoint(12, 10000));

    // Set by the program, a text that does not parse counts as 0 and a point left of or
    // above the screen passes unchanged.
    form.xEdit()->setText(QStringLiteral("abc"));
    EXPECT_EQ(told.last().first().toPoint(), QPoint(0, 10000));
    form.SetPoint(QPoint(-1920, -5));
    EXPECT_EQ(told.last().first().toPoint(), QPoint(-1920, -5));
    EXPECT_EQ(form.point(), QPoint(-1920, -5));
}

TEST_F(RingPointTest, TheRadioButtonsStoreForTheBoundDeviceOnly)
{
    KXDevice *pod = open(kPod);
    Utilities::saveCurrentDevice(kPod);
    Utilities::saveCurrentSerialNumber(kPodSerial);
    makeWindow();
    QRadioButton *follow = radio("FollowingTheMouse_");
    QRadioButton *fixed = radio("FixedCoordinates_");
    auto *form = window->findChild<CoordinatesInfoWidget *>();
    ASSERT_TRUE(follow && fixed && form);
    QSignalSpy told(window.get(), &KXSetting::sigActionRingShowPos);

    // Without a bound device: the fixed point shows nothing and stores nothing; following the
    // mouse still hides the form and tells (-1, -1).
    window->setCurrentDevice(nullptr);
    form->hide();
    fixed->click();
    EXPECT_TRUE(form->isHidden());
    EXPECT_TRUE(told.isEmpty());
    form->show();
    follow->click();
    EXPECT_TRUE(form->isHidden());
    EXPECT_EQ(points(told), QList<QPoint>{QPoint(-1, -1)});
    EXPECT_FALSE(Utilities::containsSettingsValue(kPointKey));

    // Bound, nothing stored yet and the form at 0 and 0 already: shown, nothing stored.
    form->SetPoint(QPoint(0, 0));
    EXPECT_FALSE(Utilities::containsSettingsValue(kPointKey));
    window->setCurrentDevice(DeviceController::forDevice(pod));
    told.clear();
    fixed->click();
    EXPECT_FALSE(form->isHidden());
    EXPECT_EQ(form->point(), QPoint(0, 0));
    EXPECT_TRUE(told.isEmpty());
    EXPECT_FALSE(Utilities::containsSettingsValue(kPointKey));

    // A stored point fills the form, which tells it back, so it is stored again unchanged.
    Utilities::saveDevicePoint(kPod, kPodSerial, QPoint(700, 300));
    follow->click();
    EXPECT_EQ(Utilities::getDevicePoint(kPod, kPodSerial), QPoint(-1, -1));
    Utilities::saveDevicePoint(kPod, kPodSerial, QPoint(700, 300));
    told.clear();
    fixed->click();
    EXPECT_EQ(form->point(), QPoint(700, 300));
    EXPECT_EQ(points(told).last(), QPoint(700, 300));
    EXPECT_EQ(Utilities::getDevicePoint(kPod, kPodSerial), QPoint(700, 300));

    // Typed into the form: stored as it goes.
    form->yEdit()->setText(QStringLiteral("301"));
    EXPECT_EQ(Utilities::getDevicePoint(kPod, kPodSerial), QPoint(700, 301));

    // Told it is no longer chosen, the fixed button hides the form and stores nothing.
    told.clear();
    emit fixed->clicked(false);
    EXPECT_TRUE(form->isHidden());
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(Utilities::getDevicePoint(kPod, kPodSerial), QPoint(700, 301));
}
