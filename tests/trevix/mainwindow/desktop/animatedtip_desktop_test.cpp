// The tip that only the first ten animated keys move over a background video, under a window
// manager: asked for by the scene a start loads, before the main window is shown, it comes
// above that window (transient for it), not behind it. openbox runs on the test's own X
// server for the length of the test.
#include "animatedscene.h"
#include "mainwindowfixture.h"
#include "underwindowmanager.h"

#include "deviceview/kxdevicedisplaywidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace UnderWindowManager;

namespace {

// The tip, once it is shown.
QDialog *shownTip()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(top);
        if (dialog && dialog->isVisible() && dialog->findChild<QCheckBox *>() && dialog->findChild<QPushButton *>("ok"))
            return dialog;
    }
    return nullptr;
}

} // namespace

TEST_F(MainWindowTest, TheAnimatedKeysTipOfAStartStandsAboveTheWindow)
{
    QString skip;
    if (!runInCopy(QStringLiteral("MainWindowTest.TheAnimatedKeysTipOfAStartStandsAboveTheWindow"), &skip)) {
        if (!skip.isEmpty())
            GTEST_SKIP() << skip.toStdString();
        return;
    }
    const QString serial = QStringLiteral("TIP11");
    ASSERT_TRUE(AnimatedScene::makeCurrent(serial, 11, true)) << "ffmpeg makes the pictures";
    Utilities::setShowQueryMotionGraphTipsDialogFlag(true);
    pad = attach(AnimatedScene::kModel, serial);
    Utilities::saveCurrentDevice(AnimatedScene::kModel);
    Utilities::saveCurrentSerialNumber(serial);
    makeWindow();
    window->setTrayAvailableQuery([] { return true; });
    // As at a start: the device and its scene come before the window is shown.
    QSignalSpy ready(window->canvas(), &KXActionCanvasWidget::sigDeviceReady);
    window->connectToDevices();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return ready.count() >= 1; }, kWaitMs));
    KXDeviceDisplayWidget *view = window->canvas()->getDeviceWidget(AnimatedScene::kModel, serial);
    ASSERT_TRUE(view);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return view->playsFullScreenVideo(); }, kWaitMs));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return framed(*window); }, 10000)) << "the window manager frames the window";

    ASSERT_TRUE(QTest::qWaitFor([] { return shownTip() != nullptr; }, kWaitMs)) << "the tip comes";
    QDialog *tip = shownTip();
    ASSERT_TRUE(QTest::qWaitFor([tip] { return framed(*tip); }, 10000));
    // Whatever the window manager does after the maps is done with a moment's rest.
    QTest::qWait(300);
    EXPECT_EQ(transientFor(*tip), window->winId()) << "the tip is transient for the main window";
    EXPECT_TRUE(stackedAbove(*tip, *window)) << "the tip is seen above the main window";
    tip->findChild<QPushButton *>("ok")->click();
}
