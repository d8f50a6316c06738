// Where a Pirrel Pro's knobs stand, in all the places that must agree: the model catalogue's
// four numberings of its group, the keys of its view, a scene stored on disk, the device's
// knob and key reports, the events its plug-in hears and a drop from the action list. The
// two coordinate directions are separate tables: a knob's action is stored at the
// coordinates of its location (knob n at "n-1,0"), while the knob row is row 2 when a
// location is asked for by coordinates (the drivers' knob row and the strip's tap areas).
#include "droptestsupport.h"
#include "plugincommandstestsupport.h"

#include "devicemodels/drivers/pirrelstripdriver.h"
#include "devicemodels/utilities_devicemodels.h"
#include "pluginserver/pluginservereventsender.h"
#include "scenes/kxprofilemanager.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QJsonArray>
#include <QMimeData>
#include <QUuid>

namespace {

const QStringList kModels{QStringLiteral("PirrelPro"), QStringLiteral("PirrelProE")};

// The catalogue's table of the group that holds both models, as it gives each direction.
// View index to location: rows of five in reverse order for the indexes 0 to 13; any other
// index gives index + 1.
int tableViewLocation(int i)
{
    return i >= 0 && i <= 13 ? 5 * (2 - i / 5) + (i % 5) + 1 : i + 1;
}

// Reported key code to location: 1-5 give 11-15 and 11-15 give 1-5; 37, 48, 49 give 16, 17,
// 18; every other code is its own location.
int tableCodeLocation(int d)
{
    if (d >= 1 && d <= 5)
        return d + 10;
    if (d >= 11 && d <= 15)
        return d - 10;
    if (d == 37 || d == 48 || d == 49)
        return d == 37 ? 16 : d == 48 ? 17 : 18;
    return d;
}

// Coordinates to location: 5 * (2 - y) + x + 1 for x 0 to 4 and y 0 to 2 (row 2 holds 1 to
// 5); -1 elsewhere.
int tableLocationAt(int x, int y)
{
    return x >= 0 && x <= 4 && y >= 0 && y <= 2 ? 5 * (2 - y) + x + 1 : -1;
}

// Location to coordinates: ((n - 1) mod 5, (n - 1) div 5) for 1 to 15; (-1, -1) elsewhere.
QPoint tableCoordinatesOf(int n)
{
    return n >= 1 && n <= 15 ? QPoint((n - 1) % 5, (n - 1) / 5) : QPoint(-1, -1);
}

QString cell(const QPoint &at)
{
    return QStringLiteral("%1,%2").arg(at.x()).arg(at.y());
}

} // namespace

class PirrelProKnobsTest : public PluginCommandCanvasTest
{
protected:
    static constexpr const char *kDial = "com.example.knobs.dial";
    static constexpr const char *kKey = "com.example.knobs.key";

    void SetUp() override
    {
        PluginCommandCanvasTest::SetUp();
        knobsFolder = installPlugin("com.example.knobs.doVideva",
                                    QJsonObject{{"Actions", QJsonArray{dialEntry(), keyEntry()}},
                                                {"CodePath", "plugin.js"},
                                                {"Name", "Knobs"}});
        PluginEventSender::setInstance(&sender);
        Utilities::setShowQueryReplaceActionDialogFlag(false);
    }

    void TearDown() override
    {
        PluginEventSender::setInstance(nullptr);
        PluginCommandCanvasTest::TearDown();
    }

    static QJsonObject dialEntry()
    {
        return QJsonObject{{"UUID", kDial}, {"Name", "Dial"}, {"Controllers", QJsonArray{"Encoder"}},
                           {"States", QJsonArray{QJsonObject{{"Image", ""}}}}};
    }
    static QJsonObject keyEntry()
    {
        return QJsonObject{{"UUID", kKey}, {"Name", "Key"}, {"Controllers", QJsonArray{"Keypad"}},
                           {"States", QJsonArray{QJsonObject{{"Image", ""}}}}};
    }

    static QJsonObject stored(const char *uuid, const QString &name, const QString &controller)
    {
        return QJsonObject{{"UUID", uuid},
                           {"ActionID", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                           {"Name", name},
                           {"Controller", controller},
                           {"State", 0},
                           {"States", QJsonArray{QJsonObject{{"Image", ""}}}},
                           {"Settings", QJsonObject()}};
    }

    // The device's scene on disk before the device arrives, with the actions given.
    void storeScene(const QString &model, const QString &serial, const QJsonObject &actions)
    {
        KXProfileManager *scenes = KXProfileManager::instance();
        scene = scenes->createProfile(model, serial);
        ASSERT_FALSE(scene.folderName.isEmpty());
        QJsonObject root = scene.manifest.object();
        root.insert("Actions", actions);
        scene.manifest = QJsonDocument(root);
        ASSERT_TRUE(scenes->saveProfileData(scene));
        ASSERT_TRUE(Utilities::saveDeviceConfig(model, scene.folderName, scene.folderPath, serial, QString()));
    }

    QJsonObject actionsOnDisk() const
    {
        return QJsonDocument::fromJson(TestEnvironment::readFile(scene.folderPath + "/manifest.json"))
            .object()
            .value("Actions")
            .toObject();
    }

    QList<KXActionCanvasLabel *> viewKeys(const QString &model, const QString &serial) const
    {
        KXDeviceDisplayWidget *view = canvas->getDeviceWidget(model, serial);
        return view ? view->getActionCanvasLabelListRef() : QList<KXActionCanvasLabel *>();
    }

    static QPoint coordinatesOf(const QJsonObject &frame)
    {
        const QJsonObject at = frame.value("payload").toObject().value("coordinates").toObject();
        return QPoint(at.value("column").toInt(-1), at.value("row").toInt(-1));
    }

    // An action dragged from the action list and dropped on the key, as the window system
    // delivers it.
    static bool dropFromList(QWidget *target, const QJsonObject &entry)
    {
        return KeyTest::dragAndDrop(target, KeyTest::actionListPayload(entry).get());
    }

    PluginServerEventSender sender;
    QString knobsFolder;
    ProfileData scene;
};

TEST_F(PirrelProKnobsTest, TheCatalogueGivesTheGroupTableInBothDirections)
{
    for (const QString &model : kModels) {
        SCOPED_TRACE(model.toStdString());
        for (int i = -1; i <= 16; ++i)
            EXPECT_EQ(Utilities::mapToDeviceLocation(model, i), tableViewLocation(i)) << "view index " << i;
        for (int d = 0; d <= 60; ++d)
            EXPECT_EQ(Utilities::mapToSoftwareLocation(model, d), tableCodeLocation(d)) << "code " << d;
        for (int y = -1; y <= 3; ++y) {
            for (int x = -1; x <= 5; ++x) {
                EXPECT_EQ(Utilities::getLocationByCoordinates(model, x, y), tableLocationAt(x, y)) << x << "," << y;
                EXPECT_EQ(Utilities::getLocationByCoordinates(model, cell(QPoint(x, y))), tableLocationAt(x, y));
            }
        }
        for (int n = -1; n <= 17; ++n)
            EXPECT_EQ(Utilities::getCoordinatesByLocation(model, n), tableCoordinatesOf(n)) << "location " << n;
        // Not inverses of each other: location 1 lies at (0, 0), and (0, 2) gives location 1.
        EXPECT_EQ(Utilities::getCoordinatesByLocation(model, 1), QPoint(0, 0));
        EXPECT_EQ(Utilities::getLocationByCoordinates(model, 0, 2), 1);
    }
}

TEST_F(PirrelProKnobsTest, AStoredSceneShowsItsKnobActionsOnTheKnobsAndTheirEventsReachThePlugin)
{
    const auto client = registeredClient(recordRunningPlugin(knobsFolder));
    for (const QString &model : kModels) {
        SCOPED_TRACE(model.toStdString());
        const QString serial = QStringLiteral("SER-") + model;
        Utilities::setTouchBarMode(model, serial, false);
        // Stored as the key of each location keeps it: knobs 1 to 3 (locations 1 to 3) at the
        // coordinates of their locations, the keys of the top row (locations 11 to 15) at
        // theirs; knob 4 stays empty for the drop below.
        QJsonObject actions;
        for (int knob = 1; knob <= 3; ++knob)
            actions.insert(cell(tableCoordinatesOf(knob)), stored(kDial, QStringLiteral("Knob %1").arg(knob), "Knob"));
        for (int column = 0; column < 5; ++column)
            actions.insert(cell(tableCoordinatesOf(11 + column)), stored(kKey, QStringLiteral("Top %1").arg(column + 1), "Keypad"));
        storeScene(model, serial, actions);
        auto pirrel = showDevice(serial, model);

        // The view: index i has the table's location and stores at the coordinates of that
        // location; indexes 10 to 13 are the knobs.
        const QList<KXActionCanvasLabel *> keys = viewKeys(model, serial);
        ASSERT_GE(keys.size(), 14);
        for (int i = 0; i < 14; ++i) {
            SCOPED_TRACE(i);
            const auto &key = static_cast<const DeviceViewSceneKey &>(*keys.at(i));
            const int location = tableViewLocation(i);
            EXPECT_EQ(keys.at(i)->getLocation(), location);
            EXPECT_EQ(key.profileStorageCoordinates(), cell(tableCoordinatesOf(location)));
            EXPECT_EQ(keys.at(i)->getController(), i >= 10 ? QStringLiteral("Knob") : QStringLiteral("Keypad"));
        }
        // The stored actions show where they were stored: knob n holds "Knob n", the top row
        // its keys.
        for (int knob = 1; knob <= 3; ++knob)
            EXPECT_EQ(keys.at(9 + knob)->getActionData().Name, QStringLiteral("Knob %1").arg(knob));
        EXPECT_FALSE(keys.at(13)->haveAction());
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(keys.at(column)->getActionData().Name, QStringLiteral("Top %1").arg(column + 1));

        // The device's knob n reaches knob n's action, which the plug-in hears at its stored
        // coordinates; the knob row the driver asks for is row 2 of the other direction.
        using P = PirrelStripDriver;
        const KnobCodes knobs[] = {P::kKnob1, P::kKnob2, P::kKnob3, P::kKnob4};
        for (int knob = 1; knob <= 3; ++knob) {
            EXPECT_EQ(Utilities::getLocationByCoordinates(model, P::knobColumn(knob), P::kKnobRow), knob);
            const int before = framesOf(*client, "dialRotate").size();
            pirrel->injectKnobEvent(knobs[knob - 1].right, 1);
            ASSERT_TRUE(waitUntil([&] { return framesOf(*client, "dialRotate").size() > before; }, 5000)) << knob;
            const QJsonObject turn = framesOf(*client, "dialRotate").last();
            EXPECT_EQ(turn.value("context").toString(), keys.at(9 + knob)->getContext());
            EXPECT_EQ(coordinatesOf(turn), tableCoordinatesOf(knob));
        }
        // Key code n of the top row presses its key, a "Keypad" at (n - 1, 2).
        for (int code = 1; code <= 5; ++code) {
            const int before = framesOf(*client, "keyDown").size();
            pirrel->injectKeyEvent(code, 1);
            pirrel->injectKeyEvent(code, 0);
            ASSERT_TRUE(waitUntil([&] { return framesOf(*client, "keyDown").size() > before; }, 5000)) << code;
            const QJsonObject press = framesOf(*client, "keyDown").last();
            EXPECT_EQ(press.value("context").toString(), keys.at(code - 1)->getContext());
            EXPECT_EQ(press.value("payload").toObject().value("controller").toString(), "Keypad");
            EXPECT_EQ(coordinatesOf(press), QPoint(code - 1, 2));
        }

        // A drop on knob 4 is stored where the scene keeps knob 4, and its turns reach it.
        ASSERT_TRUE(dropFromList(keys.at(13), dialEntry()));
        EXPECT_EQ(actionsOnDisk().value(cell(tableCoordinatesOf(4))).toObject().value("UUID").toString(), kDial);
        EXPECT_EQ(actionsOnDisk().value(cell(tableCoordinatesOf(4))).toObject().value("Controller").toString(), "Knob");
        const int before = framesOf(*client, "dialRotate").size();
        pirrel->injectKnobEvent(P::kKnob4.left, 1);
        ASSERT_TRUE(waitUntil([&] { return framesOf(*client, "dialRotate").size() > before; }, 5000));
        EXPECT_EQ(framesOf(*client, "dialRotate").last().value("context").toString(), keys.at(13)->getContext());
        EXPECT_EQ(coordinatesOf(framesOf(*client, "dialRotate").last()), QPoint(3, 0));
    }
}
