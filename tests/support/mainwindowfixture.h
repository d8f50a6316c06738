#pragma once

#include "actionlist/actionlistroles.h"
#include "actionlist/kxactiontreewidget.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/simulateddevicestartup.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "kxlibrary/kxwebsocketserver.h"
#include "kxlibrary/monitorapplicationstool.h"
#include "kxlibrary/monitordisplayfrontapplicationtool.h"
#include "mainwindow/trevix.h"
#include "mcp/mcpserver.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginmanager/monitorpluginprogresstool.h"
#include "pluginmanager/webenginestartup.h"
#include "pluginserver/kxpluginserver.h"
#include "scenes/kxprofilemanager.h"
#include "testenvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

// The main window's start makes a hidden web page: the browser runs without GPU (and, as
// root, without its sandbox), set before the application object exists; its shared OpenGL
// context waits for the first page, as in the program.
inline const bool g_mainWindowBrowserPrepared = [] {
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-background-networking");
    WebEngineStartup::deferSharedContext();
    return true;
}();

// A main window on the offscreen platform, with the process-wide servers released after
// each test so that the next one starts as a fresh process would.
class MainWindowTest : public ::testing::Test
{
protected:
    static constexpr int kWaitMs = 10000;

    void SetUp() override
    {
        // The application object is made by now: the stand-in for the shared context goes.
        WebEngineStartup::dropSharedContextStandIn();
        // Socket paths are short: the runtime folder lives directly in the temporary folder.
        m_runtime = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tvx-XXXXXX"));
        const QString runtime = m_runtime->path();
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        KXPluginServer::setInstancePort(0);
        mcpServer::setInstancePort(0);
    }

    void TearDown() override
    {
        quitWindow();
        Trevix::setStartPhaseObserver(nullptr);
    }

    // The window goes as at quit, with the simulated devices, the servers and the scene store,
    // so that a window made next starts as a new run of the program would.
    void quitWindow()
    {
        window.reset();
        KXSimulatedDeviceHub::instance().detachAll();
        // The plug-in manager stays: once released it is gone for the process, as at quit.
        KXPluginServer::release();
        KXWebsocketServer::release();
        MonitorPluginProgressTool::release();
        MonitorApplicationsTool::release();
        MonitorDisplayFrontApplicationTool::release();
        KXProfileManager::release();
    }

    static QSettings settings()
    {
        Utilities::flushSettings(); // the file is written in the background
        return QSettings(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat);
    }

    static KXSimulatedDeviceModel modelFor(const QString &modelKey, const QString &serial)
    {
        KXSimulatedDeviceModel model = SimulatedDeviceStartup::descriptionForModel(modelKey).value_or(KXSimulatedDeviceModel());
        model.modelKey = modelKey;
        model.serialNumber = serial;
        return model;
    }

    std::shared_ptr<KXSimulatedDevice> attach(const QString &modelKey, const QString &serial)
    {
        return KXSimulatedDeviceHub::instance().attach(modelFor(modelKey, serial));
    }

    void makeWindow()
    {
        window = std::make_unique<Trevix>();
        window->setApplicationExit([](int) {});
        window->setInfoPacketDelay(0);
        window->setModeCommandDelay(0);
    }

    // The window hears of simulated devices attached and detached later as the program's does.
    void followPlugs()
    {
        QObject::connect(&KXSimulatedDeviceHub::instance(), &KXSimulatedDeviceHub::sigDeviceArrived, window.get(),
                         &Trevix::onUsbDeviceAdded);
        QObject::connect(&KXSimulatedDeviceHub::instance(), &KXSimulatedDeviceHub::sigDeviceRemoved, window.get(),
                         &Trevix::onUsbDeviceRemoved);
    }

    // A simulated device of the model, current, shown by a new window; its keys once the view
    // is there.
    QList<KXActionCanvasLabel *> showDeviceKeys(const QString &modelKey, const QString &serial)
    {
        pad = attach(modelKey, serial);
        Utilities::saveCurrentDevice(modelKey);
        Utilities::saveCurrentSerialNumber(serial);
        makeWindow();
        window->connectToDevices();
        EXPECT_TRUE(TestEnvironment::processEventsUntil([this] { return window->canvas()->currentDeviceWidget() != nullptr; }, kWaitMs));
        return window->canvas()->getAllActionCanvasLabel();
    }

    // A simulated Tazmer pad, current, shown by a new window.
    QList<KXActionCanvasLabel *> showPadKeys() { return showDeviceKeys(QStringLiteral("Tazmer"), QStringLiteral("KEY1")); }

    // The action list's row of the action, once the list holds it (a plug-in's, when it has started).
    QTreeWidgetItem *actionListRow(const QString &uuid) const
    {
        KXActionTreeWidget *list = window->actionList();
        for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem *group = list->topLevelItem(i);
            for (int j = 0; j < group->childCount(); ++j) {
                if (group->child(j)->data(0, ActionListRoles::ActionEntryRole).toJsonObject().value(QStringLiteral("UUID")).toString() == uuid)
                    return group->child(j);
            }
        }
        return nullptr;
    }

    std::shared_ptr<KXSimulatedDevice> pad;

    std::unique_ptr<Trevix> window;
    std::unique_ptr<QTemporaryDir> m_runtime;
};
