// Every model "--simulate-device" offers shows its view with its keys, or the window says
// why not; a simulated device is of no market; a model that cannot be simulated is refused
// with a reason.
#include "mainwindowfixture.h"

#include "canvas/deviceadmission.h"

#include "canvas/kxactioncanvaswidget.h"
#include "common/languageutilities.h"
#include "devicecontrol/devicecontroller.h"
#include "devicemodels/devicedatasheet.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"
#include "devicebar/kxdeviceprofilemanagewidget.h"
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
        attach(offered.at(i), QStringLiteral("OFFER%1").arg(i));
        // Once attached, ids this edition leaves unknown name the simulated model.
        const Row row{offered.at(i), QStringLiteral("OFFER%1").arg(i),
                      KXCoreConfiguration::getDeviceByVidPid(description.vendorId, description.productId)};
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

TEST_F(MainWindowTest, TheScreenKeyboardAndTheJorskPadsConnectAndShowTheirScreens)
{
    // This edition connects them for real; each shows its own screen widget with slots.
    for (const char *name : {"Tolvane", "Jorsk", "Zebrun"})
        EXPECT_TRUE(KXCoreConfiguration::isSupportThisDevice(QString::fromLatin1(name))) << name;
    QString error;
    const auto devices = SimulatedDeviceStartup::attachAllRequested(
        {QStringLiteral("Trevix"), QStringLiteral("--simulate-device"), QStringLiteral("Tolvane"),
         QStringLiteral("--simulate-device=Jorsk"), QStringLiteral("--simulate-device"), QStringLiteral("Zebrun")},
        &error);
    ASSERT_EQ(devices.size(), 3) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    makeWindow();
    window->connectToDevices();
    struct Row { const char *model; bool tolvane; };
    for (const Row &row : {Row{"Tolvane", true}, Row{"Jorsk", false}, Row{"Zebrun", false}}) {
        SCOPED_TRACE(row.model);
        const QString model = QString::fromLatin1(row.model);
        const QString serial = SimulatedDeviceStartup::descriptionForModel(model)->serialNumber;
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [&] {
                KXDeviceDisplayWidget *view = window->canvas()->getDeviceWidget(model, serial);
                return view && view->isDeviceOpen();
            },
            kWaitMs * 2));
        KXDeviceDisplayWidget *view = window->canvas()->getDeviceWidget(model, serial);
        QWidget *screen = row.tolvane ? view->getTolvaneShowWidget() : view->getJorskShowWidget();
        ASSERT_NE(screen, nullptr);
        EXPECT_FALSE(view->getActionCanvasLabelList().isEmpty()) << "slots to put actions on";
    }
    EXPECT_TRUE(visibleBoxes(QStringLiteral("deviceWithoutView")).isEmpty());
}

TEST_F(MainWindowTest, ASimulatedKeyboardKeepsTheMacrosBoundToItsKeys)
{
    // Started from the command line, a keyboard answers the macro editor's packets, so what
    // the editor binds is read back when it opens again; a key pad keeps no macros.
    struct Row { const char *model; bool keepsMacros; };
    for (const Row &row : {Row{"VarnokPro", true}, Row{"Tolvane", true}, Row{"Tazmer", false}}) {
        SCOPED_TRACE(row.model);
        KXSimulatedDeviceHub::instance().detachAll();
        QString error;
        const auto devices = SimulatedDeviceStartup::attachAllRequested(
            {QStringLiteral("Trevix"), QStringLiteral("--simulate-device"), QString::fromLatin1(row.model)}, &error);
        ASSERT_EQ(devices.size(), 1) << error.toStdString();
        EXPECT_EQ(devices.first()->macroKeyboard() != nullptr, row.keepsMacros);
    }
    KXSimulatedDeviceHub::instance().detachAll();
}

TEST_F(MainWindowTest, AModelThisEditionDoesNotConnectIsSimulatedWithItsView)
{
    // Lintor is sold with another edition: its ids mean nothing here, yet its view can be tried.
    const QString model = QStringLiteral("Lintor");
    ASSERT_FALSE(KXCoreConfiguration::isSupportThisDevice(KXCoreConfiguration::getDeviceInfoName(model)));
    const KXSimulatedDeviceModel description = *SimulatedDeviceStartup::descriptionForModel(model);
    ASSERT_EQ(KXCoreConfiguration::getDeviceByVidPid(description.vendorId, description.productId), QStringLiteral("UnknownDevice"));
    ASSERT_TRUE(SimulatedDeviceStartup::offeredModels().contains(model));
    QString error;
    ASSERT_NE(SimulatedDeviceStartup::attachRequested({QStringLiteral("Trevix"), QStringLiteral("--simulate-device"), model}, &error),
              nullptr)
        << error.toStdString();
    EXPECT_EQ(KXCoreConfiguration::getDeviceByVidPid(description.vendorId, description.productId), model);
    makeWindow();
    window->connectToDevices();
    EXPECT_TRUE(TestEnvironment::processEventsUntil(
        [&] {
            KXDeviceDisplayWidget *view = window->canvas()->getDeviceWidget(model, description.serialNumber);
            return view && view->isDeviceOpen() && !view->allKeyLabels().isEmpty();
        },
        kWaitMs * 2));
    KXSimulatedDeviceHub::instance().detachAll();
    EXPECT_EQ(KXCoreConfiguration::getDeviceByVidPid(description.vendorId, description.productId), QStringLiteral("UnknownDevice"))
        << "real hardware with those ids stays unknown";
}

TEST_F(MainWindowTest, TwoSimulatedDevicesReachTheDeviceBar)
{
    QString error;
    const auto devices = SimulatedDeviceStartup::attachAllRequested(
        {QStringLiteral("Trevix"), QStringLiteral("--simulate-device"), QStringLiteral("Tazmer"),
         QStringLiteral("--simulate-device"), QStringLiteral("Tazmer"), QStringLiteral("--simulate-device=PirrelPro"),
         QStringLiteral("--simulate-device"), QStringLiteral("NoSuchPad")},
        &error);
    ASSERT_EQ(devices.size(), 3);
    EXPECT_NE(devices.at(0)->model().serialNumber, devices.at(1)->model().serialNumber) << "a second Tazmer of its own";
    EXPECT_TRUE(error.contains(QStringLiteral("NoSuchPad"))) << "the one refused is named; the others still come";
    EXPECT_EQ(SimulatedDeviceStartup::attachAllRequested(
                  {QStringLiteral("Trevix"), QStringLiteral("--simulate-device"), QStringLiteral("Tazmer")}),
              QList<std::shared_ptr<KXSimulatedDevice>>{devices.first()})
        << "asked again: the same device, not a third";
    makeWindow();
    window->connectToDevices();
    QStringList expected;
    for (const auto &device : devices)
        expected << Trevix::deviceLabel(device->model().modelKey, device->model().serialNumber);
    EXPECT_TRUE(TestEnvironment::processEventsUntil(
        [&] {
            const QStringList labels = window->sceneBar()->deviceLabels();
            return std::all_of(expected.cbegin(), expected.cend(), [&](const QString &l) { return labels.contains(l); });
        },
        kWaitMs * 2))
        << window->sceneBar()->deviceLabels().join(QStringLiteral(", ")).toStdString();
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
        {"Tolvane", ""},
        {"Jorsk", ""},
        {"Zebrun", ""},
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
    // A model this edition does not connect and that has no view is refused for that reason;
    // one this edition does not connect but that has a view is offered.
    for (const VpidEntry &entry : DeviceDatasheet::Vpid2UUID_Datasheet()) {
        const auto description = SimulatedDeviceStartup::descriptionForModel(entry.uuid);
        if (!description)
            continue;
        const QString resolved = KXCoreConfiguration::getDeviceByVidPid(description->vendorId, description->productId);
        if (resolved != entry.uuid && resolved != QLatin1String("UnknownDevice"))
            continue; // shown as the model this edition connects with these ids
        const bool connected = KXCoreConfiguration::isSupportThisDevice(KXCoreConfiguration::getDeviceInfoName(entry.uuid));
        const bool viewed = KXActionCanvasWidget::classifyModel(entry.uuid).group != KXActionCanvasWidget::ViewGroup::Unsupported;
        SCOPED_TRACE(entry.uuid.toStdString());
        EXPECT_EQ(SimulatedDeviceStartup::offeredModels().contains(entry.uuid), connected || viewed);
        if (!connected && !viewed) {
            EXPECT_TRUE(SimulatedDeviceStartup::refusal(entry.uuid).contains(QStringLiteral("has no view for it")));
        }
    }
    KXSimulatedDeviceHub::instance().detachAll();
}

// "--simulate-device" takes the model key as it stands, the name the device bar shows, and
// either in other letter case and blanks.
TEST(SimulatedDeviceOffer, AModelIsNamedByItsKeyOrTheNameTheDeviceBarShows)
{
    const struct
    {
        const char *name;
        const char *model; // empty: refused
        int candidates;    // models a refused name fits
    } rows[] = {
        {"PirrelProE", "PirrelProE", 0},
        {"Pirrel PRO E", "PirrelProE", 0},  // the name the device bar shows
        {"Pirrel Pro E", "PirrelProE", 0},
        {"pirrelproe", "PirrelProE", 0},
        {"Orvo-Tebbin", "Orvo-Tebbin", 0},
        {"Tebbin", "Orvo-Tebbin", 0},
        {"tazmer", "Tazmer", 0},            // a key that fits wins over the shown " Tazmer "
        {"Mini", "TazmerMini", 0},
        {"trevix velkor", "", 3},           // "Trevix Velkor", "Trevix Velkor " and " Trevix Velkor "
        {"NoSuchPad", "", 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QStringList candidates;
        EXPECT_EQ(SimulatedDeviceStartup::modelForName(QString::fromUtf8(row.name), &candidates), QString::fromUtf8(row.model));
        EXPECT_EQ(candidates.size(), row.candidates) << candidates.join(", ").toStdString();
    }

    QString error;
    const auto device = SimulatedDeviceStartup::attachRequested(
        {QStringLiteral("Trevix"), QStringLiteral("--simulate-device"), QStringLiteral("Pirrel Pro E")}, &error);
    ASSERT_NE(device, nullptr) << error.toStdString();
    EXPECT_EQ(device->model().modelKey, QStringLiteral("PirrelProE"));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(SimulatedDeviceStartup::attachRequested(
                  {QStringLiteral("Trevix"), QStringLiteral("--simulate-device"), QStringLiteral("trevix velkor")}, &error),
              nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("Trevix[VelkorV2]"))) << "the models it fits are named";
    KXSimulatedDeviceHub::instance().detachAll();
}

// A refusal lists the models that have a view, not every model this edition connects.
TEST(SimulatedDeviceOffer, ARefusalNamesOnlyTheModelsWithAView)
{
    const QString refusal = SimulatedDeviceStartup::refusal(QStringLiteral("NoSuchPad"));
    const QString lead = QStringLiteral("Models to simulate: ");
    const qsizetype start = refusal.indexOf(lead);
    ASSERT_GE(start, 0) << refusal.toStdString();
    QString list = refusal.mid(start + lead.size());
    list.chop(1); // the full stop
    const QStringList named = list.split(QStringLiteral(", "));
    EXPECT_TRUE(named.contains(QStringLiteral("Tazmer")));
    EXPECT_TRUE(named.contains(QStringLiteral("PirrelProE")));
    for (const QString &model : named) {
        const auto description = SimulatedDeviceStartup::descriptionForModel(model);
        ASSERT_TRUE(description.has_value()) << model.toStdString();
        QString shownAs = KXCoreConfiguration::getDeviceByVidPid(description->vendorId, description->productId);
        if (shownAs.isEmpty() || shownAs == QLatin1String("UnknownDevice"))
            shownAs = model;
        EXPECT_NE(KXActionCanvasWidget::classifyModel(shownAs).group, KXActionCanvasWidget::ViewGroup::Unsupported)
            << model.toStdString() << " has no view";
    }
    EXPECT_LT(named.size(), SimulatedDeviceStartup::offeredModels().size())
        << "this edition connects models without a view, which the list leaves out";
}

// Each model "--simulate-device" offers, started alone after another model was the one shown:
// its device opens as the one shown, the title says it is connected, and the simulator's input
// reaches it (a key, or a touch of a screen whose keys are touched). Two models that share a
// display name ("Brodvak") are each their own.
TEST_F(MainWindowTest, EveryOfferedModelStartedAloneIsShownConnectedAndTakesTheSimulatorsInput)
{
    LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
    LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
    const QString connected = LanguageUtilities::text("DeviceConnected", QStringLiteral("设备已连接"));
    QStringList tried;
    for (const QString &model : SimulatedDeviceStartup::offeredModels()) {
        if (KXActionCanvasWidget::classifyModel(model).group == KXActionCanvasWidget::ViewGroup::Unsupported)
            continue;
        SCOPED_TRACE(model.toStdString());
        QString error;
        const auto devices = SimulatedDeviceStartup::attachAllRequested({QStringLiteral("Trevix"), QStringLiteral("--simulate-device"), model},
                                                                        &error);
        ASSERT_EQ(devices.size(), 1) << error.toStdString();
        const KXSimulatedDeviceModel &attached = devices.first()->model();
        // A model that shares its USB ids with an earlier one is taken for that one.
        const QString shownAs = KXCoreConfiguration::getDeviceByVidPid(attached.vendorId, attached.productId);
        makeWindow();
        window->connectToDevices();
        DeviceAdmission *admission = window->deviceAdmission();
        EXPECT_TRUE(TestEnvironment::processEventsUntil(
            [&] {
                DeviceController *shown = admission->shownDevice();
                return shown && shown->isOpen() && shown->modelKey() == shownAs && shown->serialNumber() == attached.serialNumber
                    && window->windowTitle().endsWith(connected);
            },
            kWaitMs))
            << window->windowTitle().toStdString() << " shows "
            << (admission->shownDevice() ? admission->shownDevice()->modelKey().toStdString() : std::string("nothing"));
        // A key; where the model's keys are touched or typed, a touch of its screen or strip;
        // where they come from network clients, what the device received.
        QString answer;
        for (const char *input : {"0", "tap 300 30", "count"}) {
            answer = admission->simulateInput(QString::fromLatin1(input));
            if (!answer.startsWith(QStringLiteral("error: ")))
                break;
        }
        EXPECT_TRUE(answer.isEmpty() || answer.startsWith(QStringLiteral("ok"))) << answer.toStdString();
        EXPECT_TRUE(devices.first()->waitUntilInputTaken(kWaitMs));
        tried << model;
        quitWindow();
    }
    EXPECT_TRUE(tried.contains(QStringLiteral("Brodvak")) && tried.contains(QStringLiteral("Velkor Brodvak")))
        << tried.join(QStringLiteral(", ")).toStdString();
}
