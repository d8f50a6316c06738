// The built-in actions' icons are vector icons of a maintained set, not letter badges, and a
// key image composed from one keeps the device's key size and byte budget on the device.
#include "mainwindowfixture.h"
#include "devicecontrol/devicecontroller.h"

#include "canvas/kxactioncanvaswidget.h"
#include "devicemodels/keyimagesize.h"
#include "model/actiondata.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/imagestruct.h"
#include "kxlibrary/kxdevice.h"
#include "pluginmanager/kxpluginmanager.h"

#include <QDirIterator>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// The icons come from the source tree, while the licences checked further down come from the build
// folder.
QString builtinPluginsRoot() { return TestEnvironment::sourceDir() + QStringLiteral("/trevix/resources/plugins"); }

// A file that can't be opened gives the same empty array as an empty file, so callers notice it
// only through their checks on the content.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The number of distinct colours of a picture, roughly (a letter badge and an icon both have
// more than one; a blank picture has one).
int colours(const QImage &image)
{
    QSet<QRgb> seen;
    // Every second pixel in each direction is enough: a 72 by 72 picture is judged by 36 × 36 =
    // 1296 samples.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            seen.insert(image.pixel(x, y) & 0xF0F0F0F0);
    return int(seen.size());
}

} // namespace

TEST(BuiltinActionIcons, EveryIconIsAVectorIconOfTheIconSetWithItsLicenceInTheBuild)
{
    int icons = 0;
    for (QDirIterator it(builtinPluginsRoot(), {QStringLiteral("*.svg")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        SCOPED_TRACE(path.toStdString());
        const QByteArray svg = readAll(path);
        EXPECT_FALSE(svg.contains("<text")) << "a letter badge, not an icon";
        // Also catches an unreadable file, whose empty bytes pass the check above.
        EXPECT_TRUE(svg.contains("<path")) << "the icon's outline";
        QSvgRenderer renderer(svg);
        ASSERT_TRUE(renderer.isValid());
        QImage picture(72, 72, QImage::Format_ARGB32);
        // A new QImage holds uninitialised memory; without the fill, stray pixels would be counted
        // as colours.
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        renderer.render(&painter);
        painter.end();
        EXPECT_GE(colours(picture), 3) << "badge, icon and the edge between them";
        ++icons;
    }
    // With a wrong or empty folder the loop body never runs and nothing in it can fail; this lower
    // bound makes that case fail.
    EXPECT_GE(icons, 100);
    // The build keeps the icon set's licence beside the program.
    const QString licences = TestEnvironment::binaryDir() + QStringLiteral("/Resources/licenses");
    EXPECT_TRUE(readAll(licences + QStringLiteral("/material-design-icons.txt")).contains("Apache-2.0"));
    EXPECT_TRUE(readAll(licences + QStringLiteral("/Apache-2.0.txt")).contains("Apache License"));
}

TEST_F(MainWindowTest, AKeyImageComposedFromABuiltinIconKeepsTheDeviceSizeAndBudget)
{
    const QJsonObject manifest =
        QJsonDocument::fromJson(readAll(builtinPluginsRoot() + QStringLiteral("/com.quenby.trevix.device.brightness.doVideva/manifest.json")))
            .object();
    const QJsonObject brightness = manifest.value(QStringLiteral("Actions")).toArray().first().toObject();
    // The action is taken by its position in the manifest, so a reordered manifest stops here
    // instead of testing another action's icon.
    ASSERT_EQ(brightness.value(QStringLiteral("UUID")).toString(), QStringLiteral("com.quenby.trevix.device.brightness"));

    const QStringList models{QStringLiteral("Tazmer"), QStringLiteral("TazmerMini"), QStringLiteral("Trevix[VelkorS]")};
    for (const QString &model : models)
        attach(model, QStringLiteral("ICON-") + QString::number(models.indexOf(model)));
    makeWindow();
    window->connectToDevices();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this, &models] { return window->canvas()->deviceWidgets().size() == models.size(); },
                                                    kWaitMs));
    for (const QString &model : models) {
        SCOPED_TRACE(model.toStdString());
        const QString serial = QStringLiteral("ICON-") + QString::number(models.indexOf(model));
        const auto simulated = KXSimulatedDeviceHub::instance().find(
            SimulatedDeviceStartup::descriptionForModel(model)->vendorId, SimulatedDeviceStartup::descriptionForModel(model)->productId, serial);
        ASSERT_TRUE(simulated);
        KXActionCanvasLabel *key = nullptr;
        for (KXActionCanvasLabel *candidate : window->canvas()->getAllActionCanvasLabel()) {
            // The canvas returns the keys of all three devices together, so model and serial pick
            // the device and the controller keeps to its keypad; the first match will do.
            if (candidate->getCurrentDeviceUUID() == model && candidate->getSerialNumber() == serial
                && candidate->getController() == QLatin1String("Keypad")) {
                key = candidate;
                break;
            }
        }
        ASSERT_NE(key, nullptr);
        // A view can exist before its device is open, so the key gets its action only once the
        // controller is there and open.
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { DeviceController *device = static_cast<const DeviceViewSceneKey &>(*key).getCurrentDevice(); return device && device->isOpen(); },
                                                        kWaitMs));
        // Must come before the action is added: a key image already recorded for this key would
        // otherwise end the wait below at once.
        simulated->clearRequests();
        key->AddAction(ActionData(brightness));
        QByteArray sent;
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [&] {
                // There is no break, so if the key was drawn several times the latest image
                // recorded so far is kept.
                for (const KXSimulatedRequest &request : simulated->requests()) {
                    if (request.record.command == ImageStructCommand::KeyImage && request.record.keyIndex == key->getLocation())
                        sent = request.record.payload;
                }
                return !sent.isEmpty();
            },
            kWaitMs));
        const QImage onDevice = QImage::fromData(sent);
        ASSERT_FALSE(onDevice.isNull());
        // The expected size is worked out per model and key, as the three models need not share
        // one.
        EXPECT_EQ(onDevice.size(), KeyImageSize::forKey(model, QStringLiteral("Keypad"), key->size(), 0, serial));
        // Measures the encoded bytes as sent, not the decoded picture.
        EXPECT_LE(sent.size(), 9000) << "a still key image's budget";
        EXPECT_GE(colours(onDevice), 3) << "the icon is drawn";
    }
}
