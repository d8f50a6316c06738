// The device picker of the scene bar: remembered devices, choosing one, the user's names,
// forgetting a device with its scenes, the model picture, and the devices a scene backup
// covers.
#include "devicebarfixture.h"
#include "simulatedviewtest.h"

#include "devicemodels/devicemodelrecord.h"
#include "keys/kxactioncanvaslabel.h"
#include "inputwidgets/kxbaseselectbutton.h"

#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

using namespace DeviceBarTest;

namespace {

QString nameOf(const QString &model, const QString &serial)
{
    return KXCoreConfiguration::getDeviceInfoName(model) + QLatin1Char('_') + serial.right(4);
}

QStringList menuTexts(KXBaseSelectButton *picker)
{
    QStringList texts;
    for (QAction *entry : picker->menu()->actions())
        texts << entry->text();
    return texts;
}

bool sceneExists(KXProfileManager *store, const QString &model, const QString &folderName)
{
    for (const ProfileInformation &listed : store->getManifestProfileNameList().value(model)) {
        if (listed.folderName == folderName)
            return true;
    }
    return false;
}

} // namespace

TEST_F(SceneBarTest, ForgettingANamedDeviceRemovesOnlyItsEntryAndItsScenes)
{
    // Serial numbers of letters and digits, as devices report them: the picker finds the
    // model again from the name's suffix.
    const QString model = QStringLiteral("Tazmer");
    const QString a = nameOf(model, QStringLiteral("SERA0001"));
    const QString b = nameOf(model, QStringLiteral("SERB0002"));
    const ProfileInformation keptA = addScene(model, QStringLiteral("SERA0001"), QStringLiteral("A"));
    const ProfileInformation goneB = addScene(model, QStringLiteral("SERB0002"), QStringLiteral("B"));
    const ProfileInformation loose = addScene(model, QString(), QStringLiteral("Loose"));
    showDevice(model, QStringLiteral("SERB0002"));
    makeBar();
    // The rebuild for SERB0002 would bind the loose scene; unbind it again so that the forget
    // request meets a scene of no device.
    QList<ProfileInformation> list = store->getManifestProfileNameList().value(model);
    for (ProfileInformation &listed : list) {
        if (listed.folderName == loose.folderName)
            listed.DeviceSerialNumber.clear();
    }
    store->updateDeviceProfileData(model, list);

    bar->updateDisplayDeviceList(a, QStringLiteral("SERA0001"));
    bar->updateDisplayDeviceList(b, QStringLiteral("SERB0002"));
    bar->setCurrentDisplayDevice(b, QStringLiteral("SERB0002"));
    Utilities::setDeviceDisplayName(model, QStringLiteral("SERB0002"), QStringLiteral("Studio"));
    bar->refreshDeviceDisplayName(model, QStringLiteral("SERB0002"));
    EXPECT_TRUE(menuTexts(bar->devicePicker()).contains(QStringLiteral("Studio")));
    EXPECT_EQ(bar->devicePicker()->text(), QStringLiteral("Studio")) << "the selected entry's button follows";
    EXPECT_TRUE(menuTexts(bar->devicePicker()).contains(a)) << "only that device's entry changed";

    QSignalSpy multiple(bar.get(), &KXDeviceProfileManageWidget::sigHasMultipleDevicesChanged);
    QSignalSpy changed(bar.get(), &KXDeviceProfileManageWidget::sigUsbDeviceChanged);
    // As the main window does: the device announced becomes the current one.
    QObject::connect(bar.get(), &KXDeviceProfileManageWidget::sigUsbDeviceChanged, bar.get(),
                     [](const QString &name, const QString &serial) {
                         Utilities::saveCurrentDevice(
                             KXCoreConfiguration::getDeviceByDeviceInfoName(KXCoreConfiguration::extractName(name)));
                         Utilities::saveCurrentSerialNumber(serial);
                     });
    // The UI moves to the first other remembered device before anything is removed.
    const QString substitute = bar->deviceLabels().first();
    const QString substituteSerial = bar->devicePicker()->getHIddenItem(0);
    bar->forgetDevice(model, QStringLiteral("SERB0002"));
    EXPECT_FALSE(bar->deviceLabels().contains(b));
    EXPECT_TRUE(bar->deviceLabels().contains(a));
    EXPECT_FALSE(menuTexts(bar->devicePicker()).contains(QStringLiteral("Studio")));
    EXPECT_EQ(bar->currentDisplayDevice(), substitute);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toString(), substitute);
    EXPECT_EQ(changed.first().at(1).toString(), substituteSerial);
    ASSERT_GE(multiple.count(), 1);
    EXPECT_TRUE(multiple.first().first().toBool()) << "computed before the entry went";
    EXPECT_FALSE(sceneExists(store, model, goneB.folderName));
    EXPECT_TRUE(sceneExists(store, model, keptA.folderName));
    EXPECT_TRUE(sceneExists(store, model, loose.folderName)) << "a scene of no device is not the forgotten one's";
    EXPECT_FALSE(QFileInfo::exists(goneB.folderPath));
    const QList<QStringList> remembered = KXCoreConfiguration::getDisplayDeviceList();
    EXPECT_FALSE(remembered.value(1).contains(QStringLiteral("SERB0002")));
}

TEST_F(SceneBarTest, TheOnlyRememberedDeviceCannotBeForgotten)
{
    makeBar();
    const QList<QStringList> before = KXCoreConfiguration::getDisplayDeviceList();
    // Forgetting a device the picker does not hold, or the last one, changes nothing.
    bar->forgetDevice(QStringLiteral("Tazmer"), QStringLiteral("NONE"));
    EXPECT_EQ(KXCoreConfiguration::getDisplayDeviceList(), before);
}

TEST_F(SceneBarTest, ChoosingTheSelectedDeviceAgainChangesNothing)
{
    makeBar();
    const QString a = nameOf(QStringLiteral("Tazmer"), QStringLiteral("SER-A"));
    bar->setCurrentDisplayDevice(a, QStringLiteral("SER-A"));
    EXPECT_EQ(bar->currentDisplayDevice(), a);
    QSignalSpy changed(bar.get(), &KXDeviceProfileManageWidget::sigUsbDeviceChanged);
    bar->setCurrentDisplayDevice(a, QStringLiteral("SER-A"));
    EXPECT_EQ(changed.count(), 0);

    // A menu pick announces the chosen entry.
    const int index = int(bar->deviceLabels().indexOf(a));
    bar->updateDisplayDeviceList(nameOf(QStringLiteral("Tazmer"), QStringLiteral("SER-B")), QStringLiteral("SER-B"));
    const int other = int(bar->deviceLabels().size()) - 1;
    bar->devicePicker()->pickMenuEntry(bar->devicePicker()->menu()->actions().value(other));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(1).toString(), QStringLiteral("SER-B"));
    Q_UNUSED(index)
}

TEST_F(SceneBarTest, TheModelPictureAndTheSaveButtonFollowTheModel)
{
    makeBar();
    struct Case
    {
        const char *model;
        bool picture;
        bool save;
    };
    const QList<Case> cases{{"Trevix[Fesko]", true, true}, {"VelkorV3", true, false}, {"VarnokPro", true, false},
                            {"Tazmer", true, false},       {"Trevix[Wimbo]", false, false}, {"NoSuchModel", false, false}};
    bar->show();
    for (const Case &c : cases) {
        bar->updateEquipmentModelImage(QLatin1String(c.model));
        const QPixmap picture = bar->equipmentModelPicture()->pixmap();
        EXPECT_EQ(!picture.isNull(), c.picture) << c.model;
        EXPECT_EQ(bar->saveButton()->isVisible(), c.save) << c.model;
    }
}

namespace {

// Connected areas (4-neighbours, 40 pixels or more) of the pixels a test picks.
int areasInPicture(const QImage &picture, const std::function<bool(QRgb)> &picks)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const auto isIn = [&](int x, int y) { return picks(image.pixel(x, y)); };
    QVector<bool> seen(image.width() * image.height(), false);
    int areas = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (seen[y * image.width() + x] || !isIn(x, y))
                continue;
            int area = 0;
            QList<QPoint> open{QPoint(x, y)};
            seen[y * image.width() + x] = true;
            while (!open.isEmpty()) {
                const QPoint p = open.takeLast();
                ++area;
                for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint n = p + step;
                    if (n.x() < 0 || n.y() < 0 || n.x() >= image.width() || n.y() >= image.height())
                        continue;
                    if (seen[n.y() * image.width() + n.x()] || !isIn(n.x(), n.y()))
                        continue;
                    seen[n.y() * image.width() + n.x()] = true;
                    open.append(n);
                }
            }
            if (area >= 40)
                ++areas;
        }
    }
    return areas;
}

// The keys a device picture shows: the dark rounded squares, counted as connected areas of
// near-black pixels (the knobs and the body are lighter).
int keysInPicture(const QImage &picture)
{
    return areasInPicture(picture, [](QRgb pixel) { return qAlpha(pixel) > 200 && qGray(pixel) < 38; });
}

} // namespace

// The picture beside the picker shows the model's own keys.
TEST_F(SceneBarTest, TheModelPictureShowsAsManyKeysAsTheModelHas)
{
    makeBar();
    bar->show();
    const QSize tazmer = DeviceModelRecords::of(QStringLiteral("Tazmer")).keyGrid;
    ASSERT_EQ(tazmer, QSize(8, 4));
    const struct
    {
        const char *model;
        int keys;
    } rows[] = {
        {"Tazmer", tazmer.width() * tazmer.height()},
        {"TazmerE", tazmer.width() * tazmer.height()}, // the same picture
        {"PirrelProE", 10},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.model);
        bar->updateEquipmentModelImage(QLatin1String(row.model));
        const QPixmap picture = bar->equipmentModelPicture()->pixmap();
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(keysInPicture(picture.toImage()), row.keys);
    }
}

TEST_F(SceneBarTest, AScenesBackupCoversTheDevicesThePickerShows)
{
    const QString model = QStringLiteral("Tazmer");
    const ProfileInformation picked = addScene(model, QStringLiteral("SERC0003"), QStringLiteral("Picked"));
    makeBar();
    // A device the picker shows, though the stored display-device list does not name it.
    bar->devicePicker()->addItem(nameOf(model, QStringLiteral("SERC0003")), QStringLiteral("SERC0003"));
    ASSERT_FALSE(KXCoreConfiguration::getDisplayDeviceList().value(1).contains(QStringLiteral("SERC0003")));
    // The scenes of a backup written now, or the reason none was.
    const auto backedUp = [this] {
        QString path;
        QString error;
        if (!store->createSceneBackup(false, QStringLiteral("manual"), &path, &error))
            return error;
        QJsonObject manifest;
        EXPECT_TRUE(readSceneBackup(path, QString(), &manifest));
        QStringList folders;
        for (const QJsonValue &scene : manifest.value(QStringLiteral("scenes")).toArray())
            folders << scene.toObject().value(QStringLiteral("id")).toString();
        return folders.join(QLatin1Char(' '));
    };
    EXPECT_EQ(backedUp(), picked.folderName);
    // Without a bar the stored list decides, which names no device of these scenes.
    bar.reset();
    EXPECT_EQ(backedUp(), QStringLiteral("The device list has no scenes to back up."));
}

namespace {

// The knobs a device picture shows: round areas of the knobs' grey (lighter than the keys,
// darker than the body).
int knobsInPicture(const QImage &picture)
{
    return areasInPicture(picture, [](QRgb pixel) { return qAlpha(pixel) > 200 && qGray(pixel) >= 38 && qGray(pixel) < 50; });
}

class ModelPictureTest : public SimulatedViewTest<SceneBarTest>
{
};

} // namespace

// Each model's picture in the device bar shows the keys and knobs its view shows (the strips
// and information items aside). A view that shows neither has nothing to compare.
TEST_F(ModelPictureTest, EveryModelsPictureShowsTheKeysAndKnobsOfItsView)
{
    QStringList mismatches;
    for (const QString &model : SimulatedDeviceStartup::viewedModels()) {
        const QString file = DeviceModelRecords::of(model).modelPicture;
        if (file.isEmpty())
            continue;
        openView(model);
        int keys = 0, knobs = 0;
        for (KXActionCanvasLabel *label : view->getActionCanvasLabelListRef()) {
            if (!label || !label->isVisibleTo(view.get()))
                continue;
            if (label->getController() == QLatin1String("Knob"))
                ++knobs;
            else if (label->getController() == QLatin1String("Keypad"))
                ++keys;
        }
        view.reset();
        KXSimulatedDeviceHub::instance().detachAll();
        if (keys == 0 && knobs == 0)
            continue;
        const QImage picture(file);
        ASSERT_FALSE(picture.isNull()) << file.toStdString();
        const int pictureKeys = keysInPicture(picture), pictureKnobs = knobsInPicture(picture);
        if (keys != pictureKeys || knobs != pictureKnobs)
            mismatches << QStringLiteral("%1 (%2): the view shows %3 keys and %4 knobs, the picture %5 and %6")
                              .arg(model, file)
                              .arg(keys)
                              .arg(knobs)
                              .arg(pictureKeys)
                              .arg(pictureKnobs);
    }
    EXPECT_TRUE(mismatches.isEmpty()) << mismatches.join("\n").toStdString();
}
