// A "Create folder" key of the shown device opens its folder, by a key press on the device
// and by a double-click on the key in the window.
#include "mainwindowfixture.h"

#include "actions/pluginactionlookup.h"
#include "canvas/kxactioncanvaswidget.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "model/actiondata.h"
#include "keys/kxactioncanvaslabel.h"
#include "mainwindow/keypresssocket.h"
#include "sceneeditor/kxpages.h"
#include "devicemodels/utilities_devicemodels.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

namespace {

// The built-in actions' plug-in folders are not the manager's business in this test: every
// built-in action counts as present.
class BuiltinActionsPresent : public PluginActionLookup
{
public:
    bool isPluginRemoved(const QString &, const QString &) const override { return false; }
    QString findPluginPathByUUID(const QString &) const override { return QString(); }
    QJsonObject findActionDataFromPluginByUUID(const QString &) const override { return QJsonObject(); }
};

const QString kFolderAction = QStringLiteral("com.quenby.trevix.profile.openchild");
const QString kReturnAction = QStringLiteral("com.quenby.trevix.profile.backtoparent");

} // namespace

class FolderKeyTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_managerLookup = PluginActionLookup::instance();
        PluginActionLookup::setInstance(&m_builtins);
    }

    void TearDown() override
    {
        PluginActionLookup::setInstance(m_managerLookup);
        MainWindowTest::TearDown();
    }

    // Shows a simulated Tazmer and puts a new folder action on its first key, as a drop does.
    KXActionCanvasLabel *folderKeyOnShownPad()
    {
        attach(QStringLiteral("Tazmer"), QStringLiteral("FOLD1"));
        Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
        Utilities::saveCurrentSerialNumber(QStringLiteral("FOLD1"));
        makeWindow();
        window->connectToDevices();
        EXPECT_TRUE(TestEnvironment::processEventsUntil([this] { return window->canvas()->currentDeviceWidget() != nullptr; },
                                                        kWaitMs));
        view = window->canvas()->currentDeviceWidget();
        if (!view)
            return nullptr;
        KXActionCanvasLabel *first = nullptr;
        for (KXActionCanvasLabel *key : window->canvas()->getAllActionCanvasLabel()) {
            if (key->getLocation() == Utilities::mapToDeviceLocation(QStringLiteral("Tazmer"), 0))
                first = key;
        }
        if (!first)
            return nullptr;
        first->AddAction(ActionData(QJsonObject{{"UUID", kFolderAction}, {"Name", "Create folder"}}));
        folderName = first->getActionData().Settings.value(QStringLiteral("ProfileUUID")).toString();
        return first;
    }

    // The scene the view shows is the folder: the page bar says so and the first key now
    // holds the way back to the main scene.
    bool folderShown(KXActionCanvasLabel *first) const
    {
        KXPages *pages = view ? view->pageBar() : nullptr;
        return pages && pages->getCurrentProfileName() == folderName
               && first->getActionData().UUID == kReturnAction;
    }

    BuiltinActionsPresent m_builtins;
    PluginActionLookup *m_managerLookup = nullptr;
    QPointer<KXDeviceDisplayWidget> view;
    QString folderName;
};

TEST_F(FolderKeyTest, ThePageBarKnowsTheMainSceneTheCanvasLoaded)
{
    KXActionCanvasLabel *first = folderKeyOnShownPad();
    ASSERT_NE(first, nullptr);
    KXPages *pages = view->pageBar();
    ASSERT_NE(pages, nullptr);
    EXPECT_FALSE(pages->getCurrentMainProfileName().isEmpty());
    EXPECT_EQ(pages->getCurrentMainProfileName(), static_cast<const DeviceViewSceneKey &>(*first).getCurrentMainProfileName());
    EXPECT_EQ(QDir::cleanPath(QDir::fromNativeSeparators(pages->getCurrentMainProfilePath())),
              QDir::cleanPath(QDir::fromNativeSeparators(static_cast<const DeviceViewSceneKey &>(*first).getCurrentMainProfilePath())));
}

TEST_F(FolderKeyTest, AKeyPressOnTheDeviceOpensTheFolderAndTheReturnKeyComesBack)
{
    KXActionCanvasLabel *first = folderKeyOnShownPad();
    ASSERT_NE(first, nullptr);
    ASSERT_FALSE(folderName.isEmpty());
    const QString mainName = view->pageBar()->getCurrentMainProfileName();

    const auto press = [] {
        QString answer;
        QThread *client = QThread::create([&answer] { answer = KeyPressSocket::press(KeyPressSocket::defaultPath(), "0"); });
        client->start();
        TestEnvironment::processEventsUntil([client] { return client->isFinished(); }, kWaitMs);
        client->wait();
        delete client;
        return answer;
    };
    ASSERT_EQ(press(), QStringLiteral("ok"));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return folderShown(first); }, kWaitMs))
        << view->pageBar()->getCurrentProfileName().toStdString();

    // The same key now holds the way back: a second press returns to the main scene.
    ASSERT_EQ(press(), QStringLiteral("ok"));
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return view->pageBar()->getCurrentProfileName() == mainName && first->getActionData().UUID == kFolderAction; },
        kWaitMs));
}

TEST_F(FolderKeyTest, ADoubleClickOnTheKeyOpensTheFolder)
{
    KXActionCanvasLabel *first = folderKeyOnShownPad();
    ASSERT_NE(first, nullptr);
    ASSERT_FALSE(folderName.isEmpty());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The whole press, release, press, release of a user's double click, through the window.
    const QPoint centre = first->mapTo(window.get(), first->rect().center());
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return folderShown(first); }, kWaitMs))
        << view->pageBar()->getCurrentProfileName().toStdString();
}
