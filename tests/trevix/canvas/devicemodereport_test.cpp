// A mode reported by a screen pad reaches its device view, which follows it; the device bar's
// transfer mode reaches every view, which sends it unless a keyboard has been announced to its
// web page.
#include "canvastestsupport.h"
#include "simulatedcommandtags.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QScopeGuard>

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

TEST_F(CanvasFixture, TheTransferModeIsSentOnlyWhileNoKeyboardIsAnnouncedToItsWebPage)
{
    ASSERT_TRUE(show(QStringLiteral("KeldrunDevice")));
    const bool announced = KXActionCanvasWidget::usbConnected;
    const auto restore = qScopeGuard([announced] { KXActionCanvasWidget::usbConnected = announced; });
    // The state bytes of the transfer-mode packets (0 switches it on, 1 off), in the order the
    // device got them.
    const auto transferPackets = [this] {
        QList<int> modes;
        for (const KXSimulatedRequest &request : simulated->requests()) {
            const QByteArray &payload = request.record.payload;
            if (payload.startsWith(QByteArray("CRT\0\0fix", 8)) && payload.size() > 10)
                modes << int(payload.at(10));
        }
        return modes;
    };
    ASSERT_TRUE(processUntil([this] { return !device()->isBusy(); }));
    simulated->clearRequests();
    KXActionCanvasWidget::usbConnected = false;
    emit canvas->sigShowTransferMode(true);
    EXPECT_EQ(view->transferMode(), 1);
    ASSERT_TRUE(processUntil([&] { return transferPackets().size() == 1; }));
    // With a keyboard announced, switching on sends nothing; switching off is always sent,
    // and once it is there nothing came before it.
    KXActionCanvasWidget::usbConnected = true;
    emit canvas->sigShowTransferMode(true);
    emit canvas->sigShowTransferMode(false);
    ASSERT_TRUE(processUntil([&] { return transferPackets().size() >= 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(transferPackets(), (QList<int>{0, 1}));
}
