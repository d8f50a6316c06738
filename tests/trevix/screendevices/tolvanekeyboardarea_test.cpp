// Keyboard-area events of the Tolvane keyboard reach the plug-ins of the visible cards: read
// by a real WebSocket client registered as the cards' plug-in on the plug-in server.
#include "pluginservertestsupport.h"
#include "scenetestsupport.h"

#include "keys/kxactioncanvaslabel.h"
#include "scenes/kxprofilemanager.h"
#include "screendevices/tolvaneshowwidget.h"

#include <QTimer>

namespace {

// Runs one area event from a strip with no device behind it to a socket client and checks which
// cards are named and with what payload. SetUp must install the plug-in before the client
// registers for its folder, because the cards' action belongs to that plug-in. The scene goes
// through the shared store, so it is loaded there before the strip reads it.
const QString kCardAction = QStringLiteral("com.example.tolvane.areacard");

class TolvaneKeyboardArea : public PluginServerTest
{
protected:
    void SetUp() override
    {
        PluginServerTest::SetUp();
        // The store is released first and fetched afterwards, so the pointer kept here belongs to
        // the instance this test works with.
        KXProfileManager::release();
        store = KXProfileManager::instance();
        store->setManifestBackupInterval(0);
        const QString folder = installPlugin(QStringLiteral("com.example.tolvane.doVideva"), manifestWithActions({kCardAction}));
        client = registeredClient(recordRunningPlugin(folder));
    }

    void TearDown() override
    {
        // The strip goes before the store and the server do; left to the fixture's destructor, it
        // would outlive both.
        strip.reset();
        KXProfileManager::release();
        PluginServerTest::TearDown();
    }

    // The context becomes the card's ActionID, which is the value the plug-in later gets back as
    // the event's "context".
    static QJsonObject card(int page, const QString &context)
    {
        return QJsonObject{{"UUID", kCardAction},   {"ActionID", context},
                           {"Controller", "Card"},  {"Width", 560},
                           {"Height", 176},         {"SoftwareSettings", QJsonObject{{"page", page}}},
                           {"States", QJsonArray{QJsonObject{}}}};
    }

    KXProfileManager *store = nullptr;
    std::unique_ptr<TestClient> client;
    std::unique_ptr<TolvaneShowWidget> strip;
};

} // namespace

TEST_F(TolvaneKeyboardArea, EveryVisibleCardHearsTheAreaWithTheCoordinatesItAppearedWith)
{
    QJsonObject manifest = SceneTest::basicManifest();
    // One page is 191 wide in the strip, so -764 puts page 4 at the left. Pages 4, 5 and 6 are
    // then shown, and card9 must hear nothing.
    manifest.insert("Actions", QJsonObject{{"touchbar", QJsonObject{{"UUID", "touchbar"},
                                                                     {"Actions", QJsonArray{card(4, "card4"), card(6, "card6"),
                                                                                            card(9, "card9")}}}},
                                           {"widgetCurrX", -191 * 4}});
    const QString name = SceneTest::sceneName(1);
    const QString folder = SceneTest::makeMainScene(name, manifest);
    ASSERT_FALSE(store->loadProfile(name).manifest.isEmpty());
    strip = std::make_unique<TolvaneShowWidget>(nullptr);
    strip->frameTimer()->stop();
    // Delayed steps are dropped here, not queued, so nothing the strip postpones runs during the
    // test.
    strip->setScheduler([](int, std::function<void()>) {});
    strip->setCurrentMainProfileName(name);
    strip->setCurrentMainProfilePath(folder);
    strip->updateData();
    ASSERT_EQ(strip->currentPageIndex(), 4);

    // Scans everything received so far on each call, because the socket carries other messages as
    // well; text that is no JSON object has no "event" and drops out.
    const auto areaFrames = [this] {
        QList<QJsonObject> frames;
        for (const QString &text : client->frames) {
            const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
            if (frame.value("event") == QLatin1String("keyboardArea"))
                frames.append(frame);
        }
        return frames;
    };
    strip->sendKeyboardAreaEvent(2);
    ASSERT_TRUE(waitUntil([&] { return areaFrames().size() == 2; }));
    const QList<QJsonObject> frames = areaFrames();
    EXPECT_EQ(frames.at(0).value("context").toString(), QStringLiteral("card4"));
    EXPECT_EQ(frames.at(1).value("context").toString(), QStringLiteral("card6"));
    const QJsonObject first = frames.at(0).value("payload").toObject();
    const QJsonObject second = frames.at(1).value("payload").toObject();
    EXPECT_EQ(first.value("area").toInt(), 2);
    EXPECT_EQ(first.value("controller").toString(), QStringLiteral("Card"));
    // Each card names the place it appeared with (as its willAppear did), not its third of the strip.
    const auto placeOf = [](const KXActionCanvasLabel *label) {
        const auto &key = static_cast<const PluginEventKey &>(*label);
        return QJsonObject{{"column", key.getColumn()}, {"row", key.getRow()}};
    };
    const QList<QPair<KXActionCanvasLabel *, int>> shown = strip->getVisibleCardActionLabelScreens();
    ASSERT_EQ(shown.size(), 2);
    // The third is the page less the current one, 6 - 4 = 2, not the index in the list: page 5 has
    // no card.
    EXPECT_EQ(shown.at(1).second, 2) << "the second card is on the third of the strip";
    EXPECT_EQ(first.value("coordinates").toObject(), placeOf(shown.at(0).first));
    EXPECT_EQ(second.value("coordinates").toObject(), placeOf(shown.at(1).first));
}
