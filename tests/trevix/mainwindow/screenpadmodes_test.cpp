// The screen pads (the Dunvel line, the Obrech family) start showing what their checked mode
// says: in key mode the keys, without the screensaver and GIF panes, and the window keeps its
// page bar in view; a mode chosen shows that mode's pane alone.
#include "mainwindowfixture.h"

#include "deviceview/kxdevicedisplaywidget.h"
#include "sceneeditor/kxpages.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

TEST_F(MainWindowTest, ScreenPadsStartWithTheAreasOfTheirCheckedMode)
{
    const QStringList models{QStringLiteral("Trevix[Mundrik]"), QStringLiteral("DunvelV3"), QStringLiteral("KeldrunDevice")};
    for (const QString &model : models) {
        SCOPED_TRACE(model.toStdString());
        attach(model, QStringLiteral("MODES1"));
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(QStringLiteral("MODES1"));
        makeWindow();
        window->show();
        window->connectToDevices();
        KXDeviceDisplayWidget *view = nullptr;
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [&] { return (view = window->canvas()->currentDeviceWidget()) && view->isDeviceOpen() && view->isVisible(); }, kWaitMs));
        QCoreApplication::processEvents();

        auto *keyMode = view->findChild<QRadioButton *>(QStringLiteral("KeystrokeMode"));
        auto *screensaverMode = view->findChild<QRadioButton *>(QStringLiteral("ScreensaverMode"));
        auto *screensaverPane = view->findChild<QPushButton *>(QStringLiteral("EditScreensaver"));
        QPushButton *gifPane = view->findChild<QPushButton *>(QStringLiteral("EditGif"));
        ASSERT_TRUE(keyMode && screensaverMode && screensaverPane);
        ASSERT_FALSE(view->allKeyLabels().isEmpty());
        KXActionCanvasLabel *key = view->allKeyLabels().first();
        EXPECT_TRUE(keyMode->isChecked());
        EXPECT_TRUE(key->isVisible());
        EXPECT_FALSE(screensaverPane->isVisible());
        if (gifPane)
            EXPECT_FALSE(gifPane->isVisible());
        // The page bar stays inside the window.
        KXPages *pages = view->pageBar();
        ASSERT_NE(pages, nullptr);
        EXPECT_LE(pages->mapTo(window.get(), QPoint(0, pages->height())).y(), window->height());

        // The user picks the screensaver mode: its pane alone; then the keys again.
        QTest::mouseClick(screensaverMode, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_TRUE(screensaverPane->isVisible());
        EXPECT_FALSE(key->isVisible());
        QTest::mouseClick(keyMode, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_TRUE(key->isVisible());
        EXPECT_FALSE(screensaverPane->isVisible());
        quitWindow();
    }
}

// A Lorva pad tells its display mode in a key report of value 255: the shown view turns to the
// board's key-cap picture, without keys or page bar, and back to the keys, and keeps the mode.
TEST_F(MainWindowTest, ALorvaPadsModeReportTurnsItsViewToTheBoardAndBack)
{
    const QString serial = QStringLiteral("LORVA-MODE");
    auto pad = attach(QStringLiteral("Orvo-Lorva"), serial);
    Utilities::saveCurrentDevice(QStringLiteral("Orvo-Lorva"));
    Utilities::saveCurrentSerialNumber(serial);
    makeWindow();
    window->show();
    window->connectToDevices();
    KXDeviceDisplayWidget *view = nullptr;
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return (view = window->canvas()->currentDeviceWidget()) && view->isDeviceOpen() && view->isVisible(); }, kWaitMs));
    ASSERT_FALSE(view->allKeyLabels().isEmpty());
    KXActionCanvasLabel *key = view->allKeyLabels().first();
    ASSERT_TRUE(key->isVisible());

    pad->injectKeyEvent(0xCC, 255);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return view->lorvaDisplayMode() == 0xCC; }, kWaitMs));
    EXPECT_TRUE(view->keyCapPictureLabel()->isVisible());
    EXPECT_EQ(view->keyCapPictureLabel()->property("picturePath").toString(), QStringLiteral(":/images/Lorva_caclu-dig/caclu1.png"));
    EXPECT_FALSE(key->isVisible());
    EXPECT_FALSE(view->pagesVisible());
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("Lorva/actionLocation")).toInt(), 0xCC);

    pad->injectKeyEvent(0xAA, 255);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return view->lorvaDisplayMode() == 0xAA; }, kWaitMs));
    EXPECT_FALSE(view->keyCapPictureLabel()->isVisible());
    EXPECT_TRUE(key->isVisible());
    EXPECT_TRUE(view->pagesVisible());
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("Lorva/actionLocation")).toInt(), 0xAA);
}
