// A mode reported by a screen pad reaches its device view, which follows it.
#include "canvastestsupport.h"

#include <QAbstractButton>

TEST_F(CanvasFixture, AReportedModeSwitchesTheViewWithoutSendingItBack)
{
    ASSERT_TRUE(show(QStringLiteral("KeldrunDevice")));
    ASSERT_NE(view->modeButton(2), nullptr);
    ASSERT_TRUE(processUntil([this] { return !device()->isBusy(); }));
    simulated->clearRequests();
    press(49, 1);
    EXPECT_EQ(log, QStringList{QStringLiteral("mode 49")});
    EXPECT_TRUE(view->modeButton(2)->isChecked());
    EXPECT_EQ(view->deviceMode(), 2);
    ASSERT_TRUE(processUntil([this] { return !device()->isBusy(); }));
    for (const KXSimulatedRequest &request : simulated->requests())
        EXPECT_FALSE(request.record.payload.contains("MOD")) << request.record.payload.toHex().toStdString();
}
