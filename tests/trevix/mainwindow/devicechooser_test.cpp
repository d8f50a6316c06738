// The top bar's connected-device chooser in the main window, with more devices plugged in
// than its strip shows: the drop-down picks which three the strip shows, says why it takes no
// fourth, and the next start shows the devices the user picked.
#include "mainwindowfixture.h"

#include "devicebar/kxdeviceconnectlabel.h"
#include "devicebar/kxdeviceconnectlistwidget.h"
#include "devicebar/kxdevicelistwidget.h"
#include "edition/kxcoreconfiguration.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "keys/kxactioncanvaslabel.h"

#include <QPushButton>
#include <QTest>
#include <QToolTip>

namespace {

const QStringList kModels{QStringLiteral("Tazmer"), QStringLiteral("PirrelPro"), QStringLiteral("Orvo-Lorva"),
                          QStringLiteral("Jorsk"), QStringLiteral("Zebrun")};

QString serialOf(const QString &model) { return QStringLiteral("BAR-") + model.left(3).toUpper() + QStringLiteral("-0001"); }

class DeviceChooserTest : public MainWindowTest
{
protected:
    // A new start of the window on the same settings, with the five devices plugged in; true
    // once the chooser lists them all.
    bool startWithFiveDevices()
    {
        for (const QString &model : kModels)
            attach(model, serialOf(model));
        Utilities::saveCurrentDevice(kModels.first());
        Utilities::saveCurrentSerialNumber(serialOf(kModels.first()));
        makeWindow();
        window->show();
        window->connectToDevices();
        return TestEnvironment::processEventsUntil(
            [this] { return window->deviceChooser()->getDeviceconnectlist().size() == kModels.size(); }, kWaitMs * 3);
    }

    KXDeviceConnectListWidget *chooser() const { return window->deviceChooser(); }

    QStringList stripModels() const
    {
        QStringList models;
        for (KXDeviceConnectLabel *label : chooser()->stripLabels())
            models << label->modelKey();
        return models;
    }

    KXDeviceConnectLabel *dropDownLabel(const QString &model) const
    {
        for (KXDeviceConnectLabel *label : chooser()->dropDown()->labels())
            if (label->modelKey() == model)
                return label;
        return nullptr;
    }

    // The user opens the drop-down with the arrow and clicks the device's label in it.
    void chooseInDropDown(const QString &model)
    {
        if (!chooser()->dropDown()->isVisible())
            QTest::mouseClick(chooser()->arrowButton(), Qt::LeftButton);
        ASSERT_TRUE(chooser()->dropDown()->isVisible());
        KXDeviceConnectLabel *label = dropDownLabel(model);
        ASSERT_NE(label, nullptr) << model.toStdString();
        QTest::mouseClick(label, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // Every drop-down label marked blue is in the strip, and only those.
    void expectDropDownMarksTheStrip() const
    {
        for (KXDeviceConnectLabel *label : chooser()->dropDown()->labels())
            EXPECT_EQ(label->isSelected(), stripModels().contains(label->modelKey())) << label->modelKey().toStdString();
        EXPECT_EQ(chooser()->dropDown()->selectedCount(), stripModels().size());
    }
};

} // namespace

TEST_F(DeviceChooserTest, TheDropDownPicksTheStripsDevicesAndTheNextStartShowsThem)
{
    ASSERT_TRUE(startWithFiveDevices());
    // The first three that connected fill the strip.
    const QStringList first = stripModels();
    ASSERT_EQ(first.size(), 3);
    const QStringList others = [&] {
        QStringList rest = kModels;
        for (const QString &model : first)
            rest.removeAll(model);
        return rest;
    }();
    ASSERT_EQ(others.size(), 2);
    // The drop-down is drawn over the view under it, not see-through.
    QTest::mouseClick(chooser()->arrowButton(), Qt::LeftButton);
    EXPECT_TRUE(chooser()->dropDown()->testAttribute(Qt::WA_StyledBackground));
    const QImage dropDown = chooser()->dropDown()->grab().toImage();
    EXPECT_EQ(dropDown.pixelColor(dropDown.width() / 2, 4), QColor(0x2d, 0x2d, 0x2d));

    // With three shown a fourth is refused, and the user is told why.
    chooseInDropDown(others.at(0));
    EXPECT_EQ(stripModels(), first);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("three devices at most"))) << QToolTip::text().toStdString();
    expectDropDownMarksTheStrip();

    // A device marked blue goes out of the strip; the other one then comes in.
    chooseInDropDown(first.at(0));
    EXPECT_EQ(stripModels(), (QStringList{first.at(1), first.at(2)}));
    chooseInDropDown(others.at(1));
    const QStringList chosen{first.at(1), first.at(2), others.at(1)};
    EXPECT_EQ(stripModels(), chosen);
    expectDropDownMarksTheStrip();
    quitWindow();

    // The next start: whatever order the devices connect in, the strip shows the chosen.
    ASSERT_TRUE(startWithFiveDevices());
    QStringList shown = stripModels();
    shown.sort();
    QStringList expected = chosen;
    expected.sort();
    EXPECT_EQ(shown, expected);
    expectDropDownMarksTheStrip();
    // Clicking a strip device shows it, as before.
    KXDeviceConnectLabel *last = chooser()->stripLabels().constLast();
    QTest::mouseClick(last, Qt::LeftButton);
    EXPECT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return Utilities::getCurrentDevice() == others.at(1); }, kWaitMs));
}

// A key clicked on a Lorva pad, then another device shown and the pad again: the editor asks
// for a key, and no key is marked as the one being edited.
TEST_F(DeviceChooserTest, ShowingAnotherDeviceAndBackLeavesNoKeyMarked)
{
    attach(QStringLiteral("Orvo-Lorva"), QStringLiteral("MARK-L"));
    attach(QStringLiteral("Tazmer"), QStringLiteral("MARK-T"));
    Utilities::saveCurrentDevice(QStringLiteral("Orvo-Lorva"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("MARK-L"));
    makeWindow();
    window->show();
    window->connectToDevices();
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [this] { return chooser()->stripLabels().size() == 2 && window->canvas()->currentDeviceWidget(); }, kWaitMs * 3));
    const auto stripLabelOf = [this](const QString &model) -> KXDeviceConnectLabel * {
        for (KXDeviceConnectLabel *label : chooser()->stripLabels())
            if (label->modelKey() == model)
                return label;
        return nullptr;
    };
    const auto markedKeys = [this] {
        int marked = 0;
        for (KXActionCanvasLabel *key : window->canvas()->getAllActionCanvasLabel())
            marked += key->isOnClickStyles() ? 1 : 0;
        return marked;
    };
    QTest::mouseClick(stripLabelOf(QStringLiteral("Orvo-Lorva")), Qt::LeftButton);
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [this] { return window->canvas()->currentDeviceWidget()->getCurrentDeviceUUID() == QLatin1String("Orvo-Lorva"); }, kWaitMs));
    KXActionCanvasLabel *key = nullptr;
    for (KXActionCanvasLabel *candidate : window->canvas()->getCurrentDisplayActionCanvasLabel())
        if (!key && candidate->isVisible() && candidate->getController() == QLatin1String("Keypad"))
            key = candidate;
    ASSERT_NE(key, nullptr);
    QTest::mouseClick(key, Qt::LeftButton);
    ASSERT_EQ(markedKeys(), 1);

    QTest::mouseClick(stripLabelOf(QStringLiteral("Tazmer")), Qt::LeftButton);
    QTest::mouseClick(stripLabelOf(QStringLiteral("Orvo-Lorva")), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->inspector()->shownPane(), QStringLiteral("selectActionTips"));
    EXPECT_EQ(markedKeys(), 0);
}

// Three devices plugged in: the user shows one by its label in the bar and quits; the next
// start, whichever of them connects first, shows that one and hides the others, and the
// stored current device is that one.
TEST_F(DeviceChooserTest, TheNextStartShowsTheDeviceTheUserLeft)
{
    const QStringList models{QStringLiteral("Tazmer"), QStringLiteral("PirrelPro"), QStringLiteral("Orvo-Lorva")};
    const auto start = [&] {
        for (const QString &model : models)
            attach(model, serialOf(model));
        makeWindow();
        window->show();
        window->connectToDevices();
        return TestEnvironment::processEventsUntil(
            [&] {
                if (chooser()->stripLabels().size() != models.size() || !window->canvas()->currentDeviceWidget())
                    return false;
                for (KXDeviceDisplayWidget *view : window->canvas()->deviceWidgets())
                    if (!view->isDeviceOpen())
                        return false;
                return true;
            },
            kWaitMs * 3);
    };
    const auto shownModels = [this] {
        QStringList shown;
        for (KXDeviceDisplayWidget *view : window->canvas()->deviceWidgets())
            if (view->isVisibleTo(window->canvas()))
                shown << view->getCurrentDeviceUUID();
        return shown;
    };
    // The first run starts on the first device.
    Utilities::saveCurrentDevice(models.first());
    Utilities::saveCurrentSerialNumber(serialOf(models.first()));
    for (const QString &picked : {models.at(1), models.at(2)}) {
        SCOPED_TRACE(picked.toStdString());
        ASSERT_TRUE(start());
        KXDeviceConnectLabel *label = nullptr;
        for (KXDeviceConnectLabel *candidate : chooser()->stripLabels())
            if (candidate->modelKey() == picked)
                label = candidate;
        ASSERT_NE(label, nullptr);
        QTest::mouseClick(label, Qt::LeftButton);
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [&] { return window->canvas()->currentDeviceWidget()->getCurrentDeviceUUID() == picked; }, kWaitMs));
        quitWindow();

        ASSERT_TRUE(start());
        // The devices are all open: nothing that arrives later takes the window from it.
        EXPECT_EQ(window->canvas()->currentDeviceWidget()->getCurrentDeviceUUID(), picked);
        EXPECT_EQ(window->canvas()->currentDeviceWidget()->getCurrentDeviceSerialNumber(), serialOf(picked));
        EXPECT_EQ(shownModels(), QStringList{picked});
        for (KXDeviceConnectLabel *label : chooser()->stripLabels())
            EXPECT_EQ(label->isSelected(), label->modelKey() == picked) << label->modelKey().toStdString();
        EXPECT_EQ(settings().value(QStringLiteral("TrevixCurrentDevice/Device")).toString(), picked);
        EXPECT_EQ(settings().value(QStringLiteral("TrevixCurrentDevice/%1/SerialNumber").arg(picked)).toString(),
                  serialOf(picked));
        quitWindow();
    }
}
