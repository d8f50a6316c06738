// Every model "--simulate-device" offers shows its view with its keys, or the window says
// why not; a simulated device is of no market; a model that cannot be simulated is refused
// with a reason.
#include "mainwindowfixture.h"

#include "canvas/deviceadmission.h"

#include "canvas/kxactioncanvaswidget.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"
#include "keys/kxactioncanvaslabel.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QList<QMessageBox *> visibleBoxes(const QString &objectName)
{
    QList<QMessageBox *> boxes;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (box && box->isVisible() && box->objectName() == objectName)
            boxes.append(box);
    }
    return boxes;
}

} // namespace

TEST_F(MainWindowTest, EveryOfferedModelShowsItsViewOrSaysWhyNot)
{
    const QStringList offered = SimulatedDeviceStartup::offeredModels();
    ASSERT_GE(offered.size(), 10);
    EXPECT_TRUE(offered.contains(QStringLiteral("Tazmer")));
    EXPECT_TRUE(offered.contains(QStringLiteral("PirrelPro")));
    struct Row
    {
        QString model;
        QString serial;
        QString shownAs; // the model the connection takes its ids for
    };
    QList<Row> rows;
    for (int i = 0; i < offered.size(); ++i) {
        const KXSimulatedDeviceModel description = *SimulatedDeviceStartup::descriptionForModel(offered.at(i));
        const Row row{offered.at(i), QStringLiteral("OFFER%1").arg(i),
                      KXCoreConfiguration::getDeviceByVidPid(description.vendorId, description.productId)};
        attach(row.model, row.serial);
        rows.append(row);
    }
    makeWindow();
    window->connectToDevices();

    // Shown: a view of the model with its device open and keys to put actions on.
    const auto shown = [this](const Row &row) {
        KXDeviceDisplayWidget *view = window->canvas()->getDeviceWidget(row.shownAs, row.serial);
        return view && view->isDeviceOpen() && !view->allKeyLabels().isEmpty();
    };
    // Or told: a notice naming the model.
    const auto told = [](const Row &row) {
        const QString name = KXCoreConfiguration::getDeviceInfoName(row.shownAs);
        for (QMessageBox *box : visibleBoxes(QStringLiteral("deviceWithoutView"))) {
            if (box->text().contains(name))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return std::all_of(rows.cbegin(), rows.cend(), [&](const Row &row) { return shown(row) || told(row); }); },
        kWaitMs * 3));
    int views = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.model.toStdString());
        EXPECT_TRUE(shown(row) || told(row)) << row.shownAs.toStdString();
        views += shown(row) ? 1 : 0;
    }
    EXPECT_GT(views, offered.size() / 2) << "most models have a view";
    EXPECT_TRUE(visibleBoxes(QStringLiteral("marketDialog")).isEmpty()) << "simulated devices are of the default market";
}

TEST_F(MainWindowTest, ASimulatedChinaMarketPadIsShownWithoutTheMarketDialog)
{
    // The real ids of this model are sold in mainland China only: real hardware still gets
    // the dialog, the simulated pad does not.
    const KXSimulatedDeviceModel description = *SimulatedDeviceStartup::descriptionForModel(QStringLiteral("PirrelPro"));
    ASSERT_TRUE(DeviceAdmission::checkMarket(QStringLiteral("Quenby"), description.vendorId, description.productId, QStringLiteral("en"),
                                    false)
                    .mismatch);
    attach(QStringLiteral("PirrelPro"), QStringLiteral("CN-1"));
    makeWindow();
    window->connectToDevice(description.vendorId, description.productId, QStringLiteral("CN-1"));
    KXDeviceDisplayWidget *view = window->canvas()->getDeviceWidget(QStringLiteral("PirrelPro"), QStringLiteral("CN-1"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isDeviceOpen());
    EXPECT_TRUE(visibleBoxes(QStringLiteral("marketDialog")).isEmpty());
}

TEST(SimulatedDeviceOffer, AModelThatCannotBeSimulatedHereIsRefusedWithItsReason)
{
    const struct
    {
        const char *model;
        const char *reason; // empty: offered
    } rows[] = {
        {"Tazmer", ""},
        {"PirrelPro", ""},
        {"Tolvane", "does not support the model"},
        {"NoSuchPad", "No device model"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.model);
        const QString refusal = SimulatedDeviceStartup::refusal(QString::fromLatin1(row.model));
        EXPECT_EQ(SimulatedDeviceStartup::offeredModels().contains(QString::fromLatin1(row.model)), !*row.reason);
        if (!*row.reason) {
            EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
            continue;
        }
        EXPECT_TRUE(refusal.contains(QString::fromLatin1(row.reason))) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QStringLiteral("Tazmer"))) << "the refusal names what can be simulated";
        QString error;
        EXPECT_EQ(SimulatedDeviceStartup::attachRequested({QStringLiteral("Trevix"), QStringLiteral("--simulate-device"),
                                                           QString::fromLatin1(row.model)},
                                                          &error),
                  nullptr);
        EXPECT_EQ(error, refusal);
    }
    KXSimulatedDeviceHub::instance().detachAll();
}
