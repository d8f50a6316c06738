// Page keys and folder keys on a simulated device: the device is written only after the
// plug-ins heard of the change, and each change ends in a full refresh of the device.
#include "pagesfixture.h"

#include "deviceview/simulateddevicestartup.h"
#include "kxlibrary/kxsimulateddevice.h"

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
        for (const KXSimulatedRequest &request : simulated->requests()) {
            if (request.record.payload.startsWith(clear))
                return true;
        }
        return false;
    }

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
        EXPECT_TRUE(deviceWasCleared()) << step.what;
        EXPECT_EQ(log.last(), QStringLiteral("refresh")) << step.what;
    }
}
