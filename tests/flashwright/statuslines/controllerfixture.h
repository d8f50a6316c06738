/*
 * Runs a controller and its window inside a test and keeps what they would send to the process.
 * Status lines go through the environment's callback into a list, and exit requests into
 * exitCodes. Tests drive the controller through * and ->, and take the lines out in batches.
 */
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <memory>

#include "controller/bringtoforeground.h"
#include "controller/flashwrightcontroller.h"

// A controller (with its window) whose status lines and exit requests are recorded instead of reaching the
// process, built in hidden or window mode for the second launch mode.
class RecordingController
{
public:
    explicit RecordingController(bool hidden, const QString &device = QStringLiteral("Lubrec"),
                                 const QString &serial = QString(), int launchDeviceWaitMs = 30000)
    {
        ControllerEnvironment environment;
        environment.launchDeviceWaitMs = launchDeviceWaitMs;
        environment.statusOutput = [this](const QByteArray &line) {
            // Lines may be written from a worker thread while the test reads them, so both sides
            // take the mutex.
            QMutexLocker locker(&mutex);
            lines.append(line);
        };
        environment.exitRequest = [this](int code) { exitCodes.append(code); };
        environment.systemLocaleName = QStringLiteral("en_US");
        controller = std::make_unique<FlashwrightController>(false, true, false, -1, -1, device, serial, QString(), hidden,
                                                             environment);
        view = std::make_unique<bringToForeground>(nullptr, *controller);
    }

    FlashwrightController &operator*() { return *controller; }
    FlashwrightController *operator->() { return controller.get(); }
    bringToForeground &window() { return *view; }

    // Taking also empties the list, so a call straight after construction drops the start-up
    // lines.
    QList<QByteArray> takeLines()
    {
        QMutexLocker locker(&mutex);
        QList<QByteArray> taken = lines;
        lines.clear();
        return taken;
    }

    QList<QJsonObject> takeObjects()
    {
        QList<QJsonObject> objects;
        for (const QByteArray &line : takeLines())
            objects.append(QJsonDocument::fromJson(line).object());
        return objects;
    }

    QList<int> exitCodes;

private:
    // Members are destroyed in reverse order: the window goes before the controller it refers to,
    // and the mutex and the list outlive both.
    QMutex mutex;
    QList<QByteArray> lines;
    std::unique_ptr<FlashwrightController> controller;
    std::unique_ptr<bringToForeground> view;
};
