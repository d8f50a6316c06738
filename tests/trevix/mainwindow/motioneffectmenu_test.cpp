// A right click on a key of a Grelp pad's screen offers the key's own motion-effect file: the
// file chosen in the open-file dialog is copied into the key's scene, named in the stored
// action, and after a restart a press on the pad plays it.
#include "droptestsupport.h"
#include "mainwindowfixture.h"
#include "presseffectframes.h"
#include "rightclick.h"

#include "common/languageutilities.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/deviceviewkey.h"
#include "keys/keyinteractionhooks.h"
#include "keys/presseffectkey.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMimeData>
#include <QMovie>

namespace {

const QString kModel = QStringLiteral("Grelp");
const QString kSerial = QStringLiteral("FX-GRELP");
const QString kText = QStringLiteral("com.quenby.trevix.system.text");

// The key at the pad's third screen position (the keys of the screen area), and its report code.
KXActionCanvasLabel *screenKey(KXDeviceDisplayWidget *view, int *code)
{
    if (!view || !view->isDeviceOpen())
        return nullptr;
    for (KXActionCanvasLabel *key : view->getActionCanvasLabelListRef()) {
        QWidget *parent = key ? key->parentWidget() : nullptr;
        if (!parent || !parent->inherits("KXDeviceBackGroundDisplayWidget")
            || key->getController() != QLatin1String("Keypad")
            || Utilities::mapToSoftwareLocation(kModel, key->getLocation()) != 3)
            continue;
        for (int c = 1; c < 50; ++c) {
            if (Utilities::mapToSoftwareLocation(kModel, c) == key->getLocation()) {
                *code = c;
                return key;
            }
        }
    }
    return nullptr;
}

// The "motionEffects" of the stored text action, read from the scene's manifest file.
QString storedEffect(const QString &sceneFolder)
{
    QFile file(sceneFolder + QStringLiteral("/manifest.json"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QJsonObject actions = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("Actions")).toObject();
    for (const QJsonValue &value : actions) {
        const QJsonObject action = value.toObject();
        if (action.value(QStringLiteral("UUID")).toString() == kText)
            return action.value(QStringLiteral("Settings")).toObject().value(QStringLiteral("motionEffects")).toString();
    }
    return QString();
}

} // namespace

TEST_F(MainWindowTest, AKeysOwnMotionEffectFileChosenFromItsMenuIsStoredAndPlaysAtAPressAfterARestart)
{
    const QString gif = effectGif();
    ASSERT_FALSE(gif.isEmpty());
    pad = attach(kModel, kSerial);
    Utilities::saveCurrentDevice(kModel);
    Utilities::saveCurrentSerialNumber(kSerial);
    makeWindow();
    window->show();
    window->connectToDevices();
    KXActionCanvasLabel *key = nullptr;
    QTreeWidgetItem *row = nullptr;
    int code = -1;
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] {
            key = screenKey(window->canvas()->getDeviceWidget(kModel, kSerial), &code);
            return key && (row = actionListRow(kText));
        },
        kWaitMs * 3));
    const std::unique_ptr<QMimeData> payload(KXActionTreeWidget::createActionDragPayload(row));
    ASSERT_TRUE(KeyTest::dragAndDrop(key, payload.get()));
    ASSERT_TRUE(key->haveAction());

    // The menu offers the file of one's own; choosing it opens the open-file dialog, which
    // answers with the animation.
    const QString entryText = LanguageUtilities::text("SelectMotionEffects", QStringLiteral("选择本地动效"));
    QStringList entries;
    QString dialogFilter;
    KeyInteractionHooks &hooks = KXActionCanvasLabel::interactionHooks();
    hooks.setFileChooser([&](QWidget *, const QString &, const QString &, const QString &filter) {
        dialogFilter = filter;
        return gif;
    });
    hooks.setMenuRunner([&](QMenu *menu) {
        for (QAction *action : menu->actions()) {
            entries << action->text();
            if (action->text() == entryText && action->isEnabled())
                action->trigger();
        }
    });
    rightClick(key);
    hooks.setMenuRunner({});
    hooks.setFileChooser({});
    ASSERT_TRUE(entries.contains(entryText)) << entries.join(", ").toStdString();
    EXPECT_TRUE(dialogFilter.contains(QLatin1String("*.gif"))) << dialogFilter.toStdString();

    // Copied into the scene and named in the stored action.
    const QString scene = static_cast<const DeviceViewSceneKey &>(*key).getCurrentProfilePath();
    const QString name = storedEffect(scene);
    ASSERT_FALSE(name.isEmpty()) << "the chosen effect is stored with the key's action";
    EXPECT_TRUE(name.endsWith(QLatin1String(".gif"))) << name.toStdString();
    EXPECT_TRUE(QFile::exists(scene + QStringLiteral("/Images/") + name));

    // After a restart a press on the pad loads the stored effect and plays it.
    quitWindow();
    pad = attach(kModel, kSerial);
    makeWindow();
    window->show();
    window->connectToDevices();
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] {
            key = screenKey(window->canvas()->getDeviceWidget(kModel, kSerial), &code);
            return key && key->haveAction();
        },
        kWaitMs * 3));
    pad->injectKeyEvent(code, 1);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return key->GetIsOnKeyDown(); }, kWaitMs));
    QMovie *movie = static_cast<const PressEffectKey &>(*key).getBackgroundMotionGraphMovie();
    ASSERT_NE(movie, nullptr);
    EXPECT_TRUE(QFileInfo(movie->fileName()).fileName() == name) << movie->fileName().toStdString();
    EXPECT_EQ(movie->frameCount(), 4);
    // The effect's red first frame reaches the pad in a whole-screen frame.
    EXPECT_TRUE(TestEnvironment::processEventsUntil(
        [&] {
            for (const KXSimulatedRequest &request : pad->requests()) {
                QImage image;
                if (image.loadFromData(request.record.payload, "JPG") && image.width() * image.height() == 854 * 480
                    && redPixels(request.record.payload) > 32 * 32 / 2)
                    return true;
            }
            return false;
        },
        kWaitMs))
        << "no frame with the effect reached the pad";
    pad->injectKeyEvent(code, 0);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !key->GetIsOnKeyDown(); }, kWaitMs));
}
