#pragma once

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSettings>
#include <QTest>

#include <memory>

#include "controller/bringtoforeground.h"
#include "startup/backgroundwidget.h"
#include "testenvironment.h"

// The upgrade window as a user sees it: the frame with the window of a controller inside, shown on the
// test's X server, with a control-device list of the test's own.
class WindowFixture
{
public:
    struct Options
    {
        bool trevixMode = false;
        QByteArray controlDeviceList =
            R"({"devices":[],"WriteType":[{"id":"USB","is_on":true},{"id":"HID","is_on":true}]})";
        QString savedLanguage;
        QString locale = QStringLiteral("en_US");
        // Null: the controller's own, as the environment selects.
        DeviceAccess *deviceAccess = nullptr;
    };

    explicit WindowFixture(const Options &options)
    {
        QSettings settings(QStringLiteral("RuRoziZuderUv"), QStringLiteral("Flashwright"));
        if (options.savedLanguage.isEmpty())
            settings.remove(QStringLiteral("language"));
        else
            settings.setValue(QStringLiteral("language"), options.savedLanguage);
        settings.sync();

        ControllerEnvironment environment;
        environment.statusOutput = [](const QByteArray &) {};
        environment.exitRequest = [](int) {};
        environment.systemLocaleName = options.locale;
        environment.deviceAccess = options.deviceAccess;
        environment.controlDeviceList = TestEnvironment::writeFile(
            TestEnvironment::currentHome() + QStringLiteral("/ControlDevList.json"), options.controlDeviceList);
        environment.applicationFolder = TestEnvironment::currentHome();
        controller = std::make_unique<FlashwrightController>(false, options.trevixMode, false, -1, -1,
                                                             options.trevixMode ? QStringLiteral("Lubrec") : QString(),
                                                             QString(), QString(), false, environment);
        frame = std::make_unique<BackgroundWidget>();
        view = new bringToForeground(frame.get(), *controller);
        frame->setController(controller.get());
        frame->show();
        view->show();
        (void)QTest::qWaitForWindowExposed(frame.get());
    }

    bringToForeground *operator->() { return view; }

    // Saves a picture of the frame for a person to look at and returns it.
    QImage screenshot(const QString &name)
    {
        QApplication::processEvents();
        const QImage image = frame->grab().toImage();
        const QString folder = TestEnvironment::binaryDir() + QStringLiteral("/tests/flashwright-screenshots");
        QDir().mkpath(folder);
        image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        return image;
    }

    std::unique_ptr<FlashwrightController> controller;
    std::unique_ptr<BackgroundWidget> frame;
    bringToForeground *view = nullptr;
};
