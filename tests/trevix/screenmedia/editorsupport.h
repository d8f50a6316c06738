/*
 * Attaches a simulated device to the shared hub, opens a display widget on it and lets a test
 * drive a background editor through the widget's controller. What the editor sends ends up in the
 * device's request list, from which pictures() rebuilds the placement and image of each picture.
 * After an action a test calls settle() before it looks at the requests, as the controller works
 * through the event loop. The free functions at the end draw a two-coloured image and save it for
 * use as editor input.
 */
#pragma once

// A device view of one model on a simulated device, for the background editor tests. The
// program's installed hooks (decoders, editors) stay as they are.

#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "screenmedia/editor/kxtolbrinbackgroundstyle.h"
#include "testenvironment.h"

#include <QImage>
#include <QPainter>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>

struct EditorDevice
{
    // The device must be attached before the view opens it by the same ids and serial number. An
    // empty serial keeps the one from the model's description. Opening sends requests of its own,
    // so they are awaited and cleared, and a test sees only what it caused.
    explicit EditorDevice(const QString &modelKey, const QString &serial = QString())
    {
        KXSimulatedDeviceModel model = SimulatedDeviceStartup::descriptionForModel(modelKey).value();
        model.modelKey = modelKey;
        if (!serial.isEmpty())
            model.serialNumber = serial;
        simulated = KXSimulatedDeviceHub::instance().attach(model);
        view = std::make_unique<KXDeviceDisplayWidget>(modelKey, model.serialNumber);
        view->initWidget(modelKey, 3);
        view->openDevice(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0);
        EXPECT_TRUE(view->isDeviceOpen()) << modelKey.toStdString();
        settle();
        simulated->clearRequests();
    }
    // The view goes first, while its device is still attached. detachAll() empties the whole hub,
    // so two of these objects should not live side by side.
    ~EditorDevice()
    {
        view.reset();
        KXSimulatedDeviceHub::instance().detachAll();
    }
    // A view without a controller counts as idle.
    void settle()
    {
        TestEnvironment::processEventsUntil(
            [this] { return !view->currentController() || !view->currentController()->isBusy(); }, 10000);
    }
    std::unique_ptr<KXTolbrinBackGroundStyle> editor(int area)
    {
        auto made = std::make_unique<KXTolbrinBackGroundStyle>(view->currentController());
        made->setSelectArea(area);
        return made;
    }

    struct Picture
    {
        int x, y, width, height, layer;
        // Null if the header was the last request or if the payload after it is not a readable
        // image.
        QImage image;
    };
    // The BGPIC headers the device received, with their decoded pictures.
    QList<Picture> pictures() const
    {
        QList<Picture> found;
        const QList<KXSimulatedRequest> requests = simulated->requests();
        for (int i = 0; i < requests.size(); ++i) {
            const QByteArray &bytes = requests[i].record.payload;
            // The length 10 is given because the text contains zero bytes, where a plain C string
            // would end. The last field read is byte 22, so at least 23 bytes are needed.
            if (!bytes.startsWith(QByteArray("CRT\0\0BGPIC", 10)) || bytes.size() < 23)
                continue;
            // Numbers are sent high byte first: the bytes 01 E0 give 480.
            const auto u16 = [&](int at) { return int(qFromBigEndian<quint16>(bytes.constData() + at)); };
            Picture picture{u16(14), u16(16), u16(18), u16(20), int(quint8(bytes.at(22))), QImage()};
            // The image data travels in the request straight after its header.
            if (i + 1 < requests.size())
                picture.image = QImage::fromData(requests[i + 1].record.payload);
            found.append(picture);
        }
        return found;
    }

    std::shared_ptr<KXSimulatedDevice> simulated;
    std::unique_ptr<KXDeviceDisplayWidget> view;
};

// A picture whose upper half is red and lower half blue, left column green.
inline QImage halves(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter painter(&image);
    // An odd height rounds down: of 5 rows, 2 are red and 3 stay blue.
    painter.fillRect(0, 0, width, height / 2, Qt::red);
    return image;
}

// The suffix of the name decides the image format.
inline QString savedPicture(const QString &folder, const QString &name, const QImage &image)
{
    const QString path = folder + QLatin1Char('/') + name;
    image.save(path);
    return path;
}
