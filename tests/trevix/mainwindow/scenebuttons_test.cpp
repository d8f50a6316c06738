// The seven scene-shift buttons below the Orvo-Dresk's key grid, as a user sets them in the
// main window: each keeps its own choice over a restart and runs it when pressed on the device;
// a button scene an earlier version wrote (one choice for all seven) still loads.
#include "mainwindowfixture.h"
#include "privatesessionbus.h"

#include "devicemodels/utilities_devicemodels.h"
#include "inputwidgets/kxbaseselectbutton.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "scenes/kxprofilemanager.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QScopeGuard>
#include <QTest>

// Key presses reach the keys only while no screen lock of another test program is heard.
const bool g_sceneButtonsPrivateBus = PrivateSessionBus::becomeSessionBus();

namespace {

const QString kModel = QStringLiteral("Orvo-Dresk");
const QString kSerial = QStringLiteral("SER-D");

// Positions in the scene pane's chooser: previous, next, a separator, then the scenes.
constexpr int kPrevious = 0;
constexpr int kNext = 1;
constexpr int kFirstScene = 3;

QString folderOf(int index)
{
    return QStringLiteral("DRSK%1-0000-0000-0000-000000000000.riDuzoziv").arg(index, 4, 10, QLatin1Char('0'));
}

ProfileInformation writeScene(int index, const QString &name)
{
    const QString folder = folderOf(index);
    const QString path = Utilities::getTrevixProfilePath() + QLatin1Char('/') + folder;
    KXProfileManager::saveJsonSafely(path + "/manifest.json",
                                     QJsonObject{{"Name", name},
                                                 {"DeviceUUID", kModel},
                                                 {"DeviceSerialNumber", kSerial},
                                                 {"Version", "1.0"},
                                                 {"Pages", QJsonObject{{"Current", folder}, {"Pages", QJsonArray{folder}}}},
                                                 {"Actions", QJsonObject()}});
    return ProfileInformation(folder, QDir::toNativeSeparators(path), kModel, name, QString(), kSerial);
}

QString buttonSceneManifest()
{
    return Utilities::getTrevixProfilePath() + QStringLiteral("/btn_Orvo-Dresk/manifest.json");
}

// The button scene as the version before wrote it: one record, under "-1,-1", for every button.
void writeEarlierButtonScene(const QString &choice)
{
    const QJsonObject button{{"ActionID", "EARL-IER0-0000-0000-000000000000"},
                             {"Controller", "btn"},
                             {"Icon", "btn_Orvo-Dresk"},
                             {"Name", "Scene Shift"},
                             {"Settings", QJsonObject{{"DeviceUUID", ""}, {"ProfileUUID", choice}}},
                             {"State", 0},
                             {"States", QJsonArray{QJsonObject{{"Image", "Images/btn_switchProfile"}}}},
                             {"UUID", "com.quenby.trevix.profile.rotate"}};
    KXProfileManager::saveJsonSafely(buttonSceneManifest(), QJsonObject{{"Actions", QJsonObject{{"-1,-1", button}}},
                                                                       {"DeviceModel", "btn"},
                                                                       {"DeviceUUID", ""}});
}

class SceneButtons : public MainWindowTest
{
protected:
    void start()
    {
        showDeviceKeys(kModel, kSerial);
        window->show();
        buttons.clear();
        for (KXActionCanvasLabel *key : window->canvas()->getAllActionCanvasLabel())
            if (key->getController() == QLatin1String("btn"))
                buttons << key;
        ASSERT_EQ(buttons.size(), 7);
    }

    void restart()
    {
        quitWindow();
        start();
    }

    // The scene pane of the button, as a click on it opens it.
    KXBaseSelectButton *sceneChooserOf(int button)
    {
        QTest::mouseClick(buttons.at(button), Qt::LeftButton);
        KXBaseSelectButton *chooser = window->inspector()->sceneChooser();
        EXPECT_TRUE(TestEnvironment::processEventsUntil([chooser] { return chooser->isVisible(); }, kWaitMs));
        return chooser;
    }

    // The user opens the chooser's menu and picks the entry at the position.
    void choose(int button, int position)
    {
        KXBaseSelectButton *chooser = sceneChooserOf(button);
        DropDownButton::setMenuRunner([position](QMenu *menu, const QPoint &) { return menu->actions().value(position); });
        const auto restoreMenu = qScopeGuard([] { DropDownButton::setMenuRunner({}); });
        QTest::mouseClick(chooser, Qt::LeftButton);
        EXPECT_EQ(chooser->getDefaultItemIndex(), position);
    }

    // Location 20 is the first button, 26 the last.
    void pressOnDevice(int button)
    {
        const int location = 20 + button;
        int code = 1;
        while (code < 256 && Utilities::mapToSoftwareLocation(kModel, code) != location)
            ++code;
        ASSERT_LT(code, 256);
        pad->injectKeyEvent(code, 1);
        pad->injectKeyEvent(code, 0);
    }

    static QString recordedScene()
    {
        QString name;
        QString path;
        Utilities::getDeviceConfig(kModel, name, path, kSerial);
        return name;
    }

    bool showsScene(int index)
    {
        return TestEnvironment::processEventsUntil([index] { return recordedScene() == folderOf(index); }, kWaitMs);
    }

    QList<KXActionCanvasLabel *> buttons;
};

} // namespace

TEST_F(SceneButtons, EachButtonKeepsItsOwnChoiceOverARestartAndRunsItOnTheDevice)
{
    writeScene(1, "Alpha");
    const ProfileInformation beta = writeScene(2, "Beta");
    writeScene(3, "Gamma");
    Utilities::saveDeviceConfig(kModel, beta.folderName, beta.folderPath, kSerial, QString());
    writeEarlierButtonScene(QStringLiteral("PreviousScene"));

    start();
    // Every button shows the choice the earlier version kept for all of them.
    for (int button = 0; button < 7; ++button)
        EXPECT_EQ(sceneChooserOf(button)->getDefaultItemIndex(), kPrevious) << "button " << button + 1;

    choose(1, kNext);
    choose(2, kFirstScene + 2); // Gamma
    choose(4, kFirstScene);     // Alpha
    const QJsonObject stored = QJsonDocument::fromJson(TestEnvironment::readFile(buttonSceneManifest())).object().value("Actions").toObject();
    const auto storedChoice = [&stored](const char *place) {
        return stored.value(QLatin1String(place)).toObject().value("Settings").toObject().value("ProfileUUID").toString().toStdString();
    };
    EXPECT_TRUE(stored.contains("btn,21"));
    EXPECT_EQ(storedChoice("btn,21"), "");
    EXPECT_EQ(storedChoice("btn,22"), folderOf(3).remove(".riDuzoziv").toStdString());
    EXPECT_EQ(storedChoice("btn,24"), folderOf(1).remove(".riDuzoziv").toStdString());
    EXPECT_TRUE(stored.contains("-1,-1")) << "the earlier choice stays for the buttons not set since";

    restart();
    const struct
    {
        int button;
        int shown; // the chooser's position
    } shownAfterRestart[] = {{0, kPrevious}, {1, kNext}, {2, kFirstScene + 2}, {3, kPrevious}, {4, kFirstScene}, {6, kPrevious}};
    for (const auto &c : shownAfterRestart)
        EXPECT_EQ(sceneChooserOf(c.button)->getDefaultItemIndex(), c.shown) << "button " << c.button + 1;

    // Beta is shown; each press runs that button's own choice.
    const struct
    {
        int button;
        int scene;
    } presses[] = {{1, 3}, {4, 1}, {2, 3}, {0, 2}, {6, 1}};
    for (const auto &p : presses) {
        pressOnDevice(p.button);
        EXPECT_TRUE(showsScene(p.scene)) << "button " << p.button + 1 << " shows " << recordedScene().toStdString();
    }
}
