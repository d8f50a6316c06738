#pragma once

// The main window showing a simulated Tazmer pad, with the built-in plug-ins of the source tree
// (their Node.js programs are not started).
#include "canvas/kxactioncanvaswidget.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"
#include "mainwindowfixture.h"

class PadWindowTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        KXPluginManager::instance()->setPrivatePluginsPath(TestEnvironment::sourceDir() + QStringLiteral("/trevix/resources/plugins/"));
        KXPluginManager::instance()->setNodeProgram(QStringLiteral("/bin/true"));
    }

    // The key the device reports with this code.
    KXActionCanvasLabel *keyOfCode(int code)
    {
        const int location = Utilities::mapToSoftwareLocation(QStringLiteral("Tazmer"), code);
        for (KXActionCanvasLabel *key : window->canvas()->getAllActionCanvasLabel())
            if (key->getLocation() == location)
                return key;
        return nullptr;
    }

    void press(int code)
    {
        pad->injectKeyEvent(code, 1);
        pad->injectKeyEvent(code, 0);
    }

    bool deviceIdle()
    {
        return TestEnvironment::processEventsUntil(
            [this] {
                KXDeviceDisplayWidget *view = window->canvas()->currentDeviceWidget();
                return !view || !view->currentController() || !view->currentController()->isBusy();
            },
            kWaitMs);
    }
};
