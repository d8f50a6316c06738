// Page keys and folder keys on a simulated device: the device is written only after the
// plug-ins heard of the change, and each change ends in a refresh of the device: a full one
// (every key cleared) while the device's keys are unknown, else one submission of the keys
// that changed.
#include "pagesfixture.h"

#include "deviceview/simulateddevicestartup.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "keys/keyimagecomposer.h"
#include "kxlibrary/protocol/deviceprotocol.h"

using namespace PagesTest;

namespace {

class PagesOnDevice : public PagesFixture
{
protected:
    void TearDown() override
    {
        view.reset();
        KXSimulatedDeviceHub::instance().detachAll();
        PagesFixture::TearDown();
    }

    void openSimulated()
    {
        attachAndOpenSimulated();
        ASSERT_FALSE(HasFatalFailure());
        settle();
        simulated->clearRequests();
    }

    // Waits for the refresh, lets the device take it and says whether it cleared the keys.
    bool deviceWasCleared()
    {
        if (!waitForRefresh())
            return false;
        settle();
        const QByteArray clear = QByteArray("CRT\0\0CLE", 8);
        bool cleared = false;
        for (const KXSimulatedRequest &request : simulated->requests()) {
            if (request.record.payload.startsWith(clear))
                cleared = true;
        }
        noteShown();
        return cleared;
    }

    // Waits for the refresh and says whether the device shows the view's first key (whose
    // action every change replaces) as the key composes it now: written anew, or kept from
    // before when its bytes are the same.
    bool deviceShowsTheFirstKey()
    {
        if (!waitForRefresh())
            return false;
        settle();
        noteShown();
        KXActionCanvasLabel *key = keyAt(first);
        const int location = key->getLocation();
        const QByteArray expected = static_cast<DeviceViewSceneKey &>(*key).getThisImageDataStruct(nullptr).payload;
        return !expected.isEmpty() && shown.value(location) == expected;
    }

    // What the device's keys show, from the requests it received (they are cleared per step).
    void noteShown()
    {
        const QByteArray clearAll = DeviceProtocol::commandRecord(DeviceProtocol::clearKey(0xFF)).payload;
        for (const KXSimulatedRequest &request : simulated->requests()) {
            if (request.record.command == ImageStructCommand::KeyImage)
                shown.insert(request.record.keyIndex, request.record.payload);
            else if (request.record.payload == clearAll)
                shown.clear();
        }
        simulated->clearRequests();
    }

    QHash<int, QByteArray> shown;
};

} // namespace

TEST_F(PagesOnDevice, PageKeysAndFolderKeysRefreshTheDeviceAfterThePluginsHeardOfIt)
{
    buildTree();
    openSimulated();
    view->onPageChanged(mainName);
    ASSERT_TRUE(deviceWasCleared());

    struct Step
    {
        const char *what;
        std::function<void()> run;
        QString shown;
    };
    const Step steps[] = {
        {"next-page key", [this] { emit keyAt(first)->sigNextPage(); }, QStringLiteral("page-1")},
        {"page bar", [this] { view->pageBar()->clickPage(1); }, QStringLiteral("main-1")},
        {"go-to-page key", [this] { emit keyAt(first)->sigGotoPage(2); }, QStringLiteral("page-1")},
        {"previous-page key", [this] { emit keyAt(first)->sigPreviousPage(); }, QStringLiteral("main-1")},
        {"folder key", [this] { emit keyAt(second)->doubleClickedFolderAction(keyAt(second)->getActionData()); },
         QStringLiteral("folder-0")},
        {"return key",
         [this] {
             ActionData back;
             back.UUID = kReturnAction;
             emit keyAt(first)->doubleClickedReturnAction(back);
         },
         QStringLiteral("main-1")},
    };
    for (const Step &step : steps) {
        settle();
        simulated->clearRequests();
        log.clear();
        step.run();
        // Announced, loaded, and nothing written yet: the refresh follows on the event loop.
        EXPECT_FALSE(log.filter(QStringLiteral("willDisappear")).isEmpty()) << step.what;
        EXPECT_FALSE(log.filter(QStringLiteral("willAppear")).isEmpty()) << step.what;
        EXPECT_FALSE(log.contains(QStringLiteral("refresh"))) << step.what;
        EXPECT_EQ(idAt(first), step.shown) << step.what;
        EXPECT_TRUE(deviceShowsTheFirstKey()) << step.what;
        EXPECT_EQ(log.last(), QStringLiteral("refresh")) << step.what;
    }
}

// A page change composes each key it installs once: the window's picture and the device's
// image come from the same composition, and the device gets it with the page's other keys.
TEST_F(PagesOnDevice, APageChangeComposesEachInstalledKeyOnceForTheWindowAndTheDevice)
{
    buildTree();
    openSimulated();
    view->onPageChanged(mainName);
    ASSERT_TRUE(deviceWasCleared());
    settle();
    simulated->clearRequests();
    const qint64 pictureBefore = keyAt(first)->pixmap().cacheKey();

    log.clear();
    const quint64 composed = KeyImageComposer::compositions();
    emit keyAt(first)->sigNextPage();
    EXPECT_EQ(idAt(first), QStringLiteral("page-1"));
    ASSERT_TRUE(waitForRefresh());
    EXPECT_EQ(KeyImageComposer::compositions() - composed, 1u) << "the page's one key, composed once";
    EXPECT_NE(keyAt(first)->pixmap().cacheKey(), pictureBefore) << "the window shows the new page's key";
    EXPECT_TRUE(deviceShowsTheFirstKey());
}
