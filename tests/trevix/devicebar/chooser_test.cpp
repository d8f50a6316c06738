// The connected-device chooser: the strip of three, the drop-down grid, picking devices for the
// strip and announcing the clicked one.
#include "devicebar/kxdeviceconnectlabel.h"
#include "devicebar/kxdeviceconnectlistwidget.h"
#include "devicebar/kxdevicelistwidget.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "devicecontrol/devicecontroller.h"
#include "kxlibrary/kxdevice.h"
#include "testenvironment.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class NamedObject : public KXDevice
{
public:
    NamedObject(const QString &model, const QString &serial) : m_serial(serial) { setCurrentDeviceUUID(model); }
    QString getSerialNumber() const override { return m_serial; }

private:
    QString m_serial;
};

// A device as the windows hold it: its controller, which owns the device object.
class NamedDevice : public DeviceController
{
public:
    NamedDevice(const QString &model, const QString &serial)
        : DeviceController(QSharedPointer<KXDevice>(new NamedObject(model, serial)))
    {
    }
};

class ChooserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(800, 400);
        chooser = new KXDeviceConnectListWidget(window.get());
        for (const char *serial : {"S-0001", "S-0002", "S-0003", "S-0004"})
            devices.push_back(std::make_unique<NamedDevice>(QStringLiteral("Tazmer"), QLatin1String(serial)));
    }

    QStringList stripNames() const
    {
        QStringList names;
        for (KXDeviceConnectLabel *label : chooser->stripLabels())
            names << label->deviceName();
        return names;
    }

    std::unique_ptr<QWidget> window;
    KXDeviceConnectListWidget *chooser = nullptr;
    std::vector<std::unique_ptr<NamedDevice>> devices;
};

} // namespace

TEST_F(ChooserTest, FourDevicesFillTheStripWithThreeAndTheGridWithTwoRows)
{
    for (const auto &device : devices)
        chooser->appendDevice(device.get());
    chooser->appendDevice(devices.front().get()); // the same object again
    const QString name = KXCoreConfiguration::getDeviceInfoName(QStringLiteral("Tazmer"));
    EXPECT_EQ(stripNames(), (QStringList{name + "_0001", name + "_0002", name + "_0003"}));
    EXPECT_EQ(chooser->getDeviceconnectlist().size(), 4);
    const QList<KXDeviceConnectLabel *> &grid = chooser->dropDown()->labels();
    ASSERT_EQ(grid.size(), 4);
    EXPECT_TRUE(grid.at(0)->isSelected() && grid.at(1)->isSelected() && grid.at(2)->isSelected());
    EXPECT_FALSE(grid.at(3)->isSelected());
    EXPECT_EQ(chooser->dropDown()->height(), 88);
    EXPECT_EQ(chooser->size(), QSize(500, 50));
    EXPECT_EQ(chooser->dropDown()->parentWidget(), window.get()) << "it lies over the window's content";

    // In the grid: a fourth device joins only after a strip device left.
    grid.at(3)->click();
    EXPECT_EQ(chooser->stripLabels().size(), 3);
    grid.at(1)->click();
    EXPECT_EQ(stripNames(), (QStringList{name + "_0001", name + "_0003"}));
    grid.at(3)->click();
    EXPECT_EQ(stripNames(), (QStringList{name + "_0001", name + "_0003", name + "_0004"}));
    EXPECT_EQ(chooser->dropDown()->selectedCount(), 3);

    // A device that is only in the grid leaves without changing the count.
    chooser->removeDevice(devices.at(1).get());
    EXPECT_EQ(chooser->dropDown()->selectedCount(), 3);
    EXPECT_EQ(chooser->dropDown()->labels().size(), 3);
    chooser->removeDevice(devices.at(0).get());
    EXPECT_EQ(stripNames(), (QStringList{name + "_0003", name + "_0004"}));
    EXPECT_EQ(chooser->getDeviceconnectlist().size(), 2);
}

TEST_F(ChooserTest, AClickedLabelIsMarkedBeforeTheDeviceIsAnnounced)
{
    chooser->appendDevice(devices.at(0).get());
    chooser->appendDevice(devices.at(1).get());
    QSignalSpy chosen(chooser, &KXDeviceConnectListWidget::sigSetCurrentDevice);
    bool markedFirst = false;
    QObject::connect(chooser, &KXDeviceConnectListWidget::sigSetCurrentDevice, chooser,
                     [&] { markedFirst = chooser->stripLabels().at(1)->isSelected(); });
    chooser->stripLabels().at(1)->click();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.first().at(0).toString(), chooser->stripLabels().at(1)->deviceName());
    EXPECT_EQ(chosen.first().at(1).toString(), QStringLiteral("S-0002"));
    EXPECT_TRUE(markedFirst);
    EXPECT_FALSE(chooser->stripLabels().at(0)->isSelected());
    EXPECT_TRUE(chooser->stripLabels().at(1)->styleSheet().contains(QStringLiteral("#3561AB")));
    EXPECT_TRUE(chooser->stripLabels().at(0)->styleSheet().contains(QStringLiteral("#797979")));

    chooser->updateCurrentDeviceStyle(chooser->stripLabels().at(0)->deviceName());
    EXPECT_TRUE(chooser->stripLabels().at(0)->isSelected());
    EXPECT_FALSE(chooser->stripLabels().at(1)->isSelected());
}

TEST_F(ChooserTest, NamesAndSerialsOfTheLabels)
{
    NamedDevice bare(QStringLiteral("Tazmer"), QString());
    chooser->appendDevice(&bare);
    chooser->appendDevice(devices.at(0).get());
    const QString name = KXCoreConfiguration::getDeviceInfoName(QStringLiteral("Tazmer"));
    EXPECT_EQ(stripNames(), (QStringList{name, name + "_0001"}));
    EXPECT_FALSE(chooser->stripLabels().at(0)->hasFocus() || chooser->stripLabels().at(0)->focusPolicy() != Qt::NoFocus);

    // Only the renamed device's labels change, in the strip and in the grid.
    Utilities::setDeviceDisplayName(QStringLiteral("Tazmer"), QStringLiteral("S-0001"), QStringLiteral("Desk"));
    chooser->refreshDeviceDisplayName(QStringLiteral("Tazmer"), QStringLiteral("S-0001"));
    EXPECT_EQ(chooser->stripLabels().at(1)->text(), QStringLiteral("Desk"));
    EXPECT_EQ(chooser->stripLabels().at(1)->toolTip(), QStringLiteral("Desk"));
    EXPECT_EQ(chooser->dropDown()->labels().at(1)->text(), QStringLiteral("Desk"));
    EXPECT_EQ(chooser->stripLabels().at(0)->text(), name);

    // A device that went away leaves a null pointer behind, never a dangling one.
    auto gone = std::make_unique<NamedDevice>(QStringLiteral("Tazmer"), QStringLiteral("S-0009"));
    chooser->appendDevice(gone.get());
    KXDeviceConnectLabel *label = chooser->stripLabels().at(2);
    gone.reset();
    EXPECT_EQ(label->getCurrDevice(), nullptr);
    EXPECT_EQ(chooser->getDeviceconnectlist().at(2), nullptr);
}

TEST_F(ChooserTest, TheDropDownOpensUnderTheStripAndRestylesBoth)
{
    window->show();
    chooser->move(10, 5);
    chooser->appendDevice(devices.at(0).get());
    const QString closed = chooser->styleSheet();
    chooser->arrowButton()->click();
    EXPECT_TRUE(chooser->dropDown()->isVisible());
    EXPECT_EQ(chooser->dropDown()->pos(), QPoint(10, 55));
    EXPECT_NE(chooser->styleSheet(), closed);
    EXPECT_TRUE(chooser->dropDown()->styleSheet().contains(QStringLiteral("border-bottom-right-radius")));
    chooser->toggleFloatingWindow();
    EXPECT_FALSE(chooser->dropDown()->isVisible());
    EXPECT_EQ(chooser->styleSheet(), closed);
}

// With the drop-down open, a click on a strip label (which takes no focus) or anywhere else
// outside it closes it, and the strip's click still counts; a click on a drop-down label
// keeps it open; the arrow closes it by itself.
TEST_F(ChooserTest, TheDropDownClosesOnAClickOutsideIt)
{
    auto *elsewhere = new QPushButton(QStringLiteral("elsewhere"), window.get());
    elsewhere->setFocusPolicy(Qt::NoFocus);
    elsewhere->setGeometry(600, 300, 100, 30);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    chooser->appendDevice(devices.at(0).get());
    chooser->appendDevice(devices.at(1).get());
    const QString closedStyle = chooser->styleSheet();
    struct Case
    {
        const char *name;
        std::function<QWidget *()> target;
        bool staysOpen;
        int announced;
    };
    const Case cases[] = {
        {"strip label", [&] { return static_cast<QWidget *>(chooser->stripLabels().at(1)); }, false, 1},
        {"drop-down label", [&] { return static_cast<QWidget *>(chooser->dropDown()->labels().at(0)); }, true, 0},
        {"a control without focus", [&] { return static_cast<QWidget *>(elsewhere); }, false, 0},
        {"the window", [&] { return window.get(); }, false, 0},
        {"the arrow", [&] { return static_cast<QWidget *>(chooser->arrowButton()); }, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (chooser->dropDown()->isHidden())
            QTest::mouseClick(chooser->arrowButton(), Qt::LeftButton);
        ASSERT_TRUE(chooser->dropDown()->isVisible());
        QSignalSpy chosen(chooser, &KXDeviceConnectListWidget::sigSetCurrentDevice);
        QWidget *target = c.target();
        QTest::mouseClick(target, Qt::LeftButton, {}, target == window.get() ? QPoint(700, 380) : QPoint());
        EXPECT_EQ(chooser->dropDown()->isVisible(), c.staysOpen);
        EXPECT_EQ(chosen.count(), c.announced);
        if (!c.staysOpen)
            EXPECT_EQ(chooser->styleSheet(), closedStyle);
    }
}

// A name wider than its label is cut at its end, the whole name in the tooltip.
TEST_F(ChooserTest, ALongNameIsCutAtItsEnd)
{
    chooser->appendDevice(devices.at(0).get());
    KXDeviceConnectLabel *label = chooser->stripLabels().at(0);
    const QString longName = QStringLiteral("Orvo-Hadrix-Dialpod of the long desk_0001");
    Utilities::setDeviceDisplayName(label->modelKey(), label->serialNumber(), longName);
    chooser->refreshDeviceDisplayName(label->modelKey(), label->serialNumber());
    for (KXDeviceConnectLabel *shown : {label, chooser->dropDown()->labels().at(0)}) {
        EXPECT_EQ(shown->toolTip(), longName);
        EXPECT_TRUE(shown->text().startsWith(QStringLiteral("Orvo-"))) << shown->text().toStdString();
        EXPECT_TRUE(shown->text().endsWith(QChar(0x2026))) << shown->text().toStdString();
        EXPECT_LE(shown->fontMetrics().horizontalAdvance(shown->text()), shown->width());
    }
}
