// Screenshot mode on the X server, as a user runs it: a key of a simulated Pirrel Pro asks
// for a screenshot, the overlay opens over a test-pattern window, a drag selects a region
// and a double click takes it. "shotscreen.jpg" then holds exactly the pattern's pixels of
// the region (within JPEG's error) and the view's background editor is open on it for that
// device.
#include "capture/selectionwindow.h"
#include "common/languageutilities.h"
#include "deviceview/kxdevicebackgrounddisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/custommessagebox.h"
#include "screenmedia/editor/kxtolbrinbackgroundstyle.h"
#include "screenmedia/editor/toolbarwindow_screenshot.h"
#include "simulatedviewtest.h"
#include "testenvironment.h"
#include "underwindowmanager.h"

#include <QApplication>
#include <QBuffer>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Squares of 16 pixels, each its own colour, so a crop shows exactly where it came from and
// JPEG's 16-pixel blocks stay inside one colour.
QColor patternAt(int x, int y)
{
    const int column = x / 16;
    const int row = y / 16;
    return QColor((column * 53) % 256, (row * 71) % 256, ((column + row) * 29) % 256);
}

class PatternWindow : public QWidget
{
public:
    PatternWindow() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint)
    {
        setGeometry(QGuiApplication::primaryScreen()->geometry());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        for (int y = 0; y < height(); y += 16)
            for (int x = 0; x < width(); x += 16)
                painter.fillRect(x, y, 16, 16, patternAt(x, y));
    }
};

SelectionWindow *openOverlay()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *overlay = qobject_cast<SelectionWindow *>(widget); overlay && overlay->isVisible())
            return overlay;
    return nullptr;
}

class ScreenshotOnDesktop : public SimulatedViewTest<>
{
protected:
    void SetUp() override
    {
        CustomMessageBox::setAnswerer([this](const CustomMessageBox::Request &request) {
            boxes << request.title + QStringLiteral(": ") + request.text;
            return QMessageBox::Ok;
        });
    }
    // The full-screen pattern is on the screen once a grab shows it.
    static bool patternShownAtTopLeft(QScreen *screen)
    {
        return TestEnvironment::processEventsUntil(
            [&] { return QColor(screen->grabWindow(0, 40, 40, 1, 1).toImage().pixel(0, 0)) == patternAt(40, 40); }, 10000);
    }
    void TearDown() override
    {
        if (view && view->backgroundEditor())
            delete view->backgroundEditor();
        if (QPointer<SelectionWindow> overlay = openOverlay())
            overlay->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CustomMessageBox::setAnswerer({});
        SimulatedViewTest<>::TearDown();
    }

    QStringList boxes;
};

} // namespace

TEST_F(ScreenshotOnDesktop, AKeysScreenshotADragAndADoubleClickOpenTheDevicesEditorOnTheRegion)
{
    PatternWindow pattern;
    pattern.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pattern));
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(patternShownAtTopLeft(screen));

    openView(QStringLiteral("PirrelPro"));
    KXActionCanvasLabel *key = view->getActionCanvasLabelListRef().value(0);
    ASSERT_TRUE(key);
    QFile::remove(ToolbarWindow_screenshot::shotPath());
    key->ShowCapShotScreen();
    QPointer<SelectionWindow> overlay = openOverlay();
    ASSERT_TRUE(overlay) << "the key's screenshot command opens the overlay";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(overlay.data()));
    EXPECT_FALSE(overlay->isRecordMode());
    EXPECT_EQ(overlay->displayWidget(), view.get());

    // A 320 x 240 drag from (304, 208) to (624, 448): a 320 x 240 region on the 16-pixel grid.
    const QPoint from(304, 208);
    const QPoint to(624, 448);
    QTest::mouseMove(overlay, from);
    QTest::mousePress(overlay, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(overlay, (from + to) / 2);
    QTest::mouseMove(overlay, to);
    QTest::mouseRelease(overlay, Qt::LeftButton, Qt::NoModifier, to);
    const QRect region = SelectionWindow::normalised(overlay->selectionRect());
    EXPECT_EQ(region, QRect(from, QSize(320, 240)));
    ASSERT_TRUE(qobject_cast<ToolbarWindow_screenshot *>(overlay->toolbar())) << "the screenshot toolbar under the region";
    EXPECT_EQ(overlay->toolbar()->geometry(), SelectionWindow::screenshotToolbarGeometry(region, overlay->geometry()));

    // What the user sees at this moment (the evidence image of this test, when asked for).
    if (const QByteArray evidence = qgetenv("TREVIX_SCREENSHOT_EVIDENCE"); !evidence.isEmpty()) {
        QCoreApplication::processEvents();
        screen->grabWindow(0).save(QString::fromLocal8Bit(evidence));
    }

    QTest::mouseDClick(overlay, Qt::LeftButton, Qt::NoModifier, region.center());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();

    const QImage saved(ToolbarWindow_screenshot::shotPath());
    ASSERT_EQ(saved.size(), QSize(320, 240));
    // The pattern's pixels under the region, as the same JPEG writer keeps them: equal inputs
    // give equal pictures, and a crop one pixel off differs along every square's edge.
    QImage expected(region.size(), QImage::Format_RGB32);
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            expected.setPixelColor(x, y, patternAt(region.x() + x, region.y() + y));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(expected.save(&buffer, "JPG"));
    const QImage expectedJpeg = QImage::fromData(jpeg, "JPG");
    int worst = 0;
    for (int y = 0; y < saved.height(); ++y) {
        for (int x = 0; x < saved.width(); ++x) {
            const QColor got(saved.pixel(x, y));
            const QColor want(expectedJpeg.pixel(x, y));
            worst = std::max({worst, std::abs(got.red() - want.red()), std::abs(got.green() - want.green()),
                              std::abs(got.blue() - want.blue())});
        }
    }
    EXPECT_LE(worst, 1) << "the region's pixels, exactly where the drag put them";
    // And the picture is the pattern, not something else that a JPEG writer turned into it.
    const QColor centre(saved.pixel(8, 8));
    const QColor square = patternAt(region.x() + 8, region.y() + 8);
    EXPECT_LE(std::abs(centre.red() - square.red()) + std::abs(centre.green() - square.green())
                  + std::abs(centre.blue() - square.blue()),
              6);

    auto *editor = qobject_cast<KXTolbrinBackGroundStyle *>(view->backgroundEditor());
    ASSERT_TRUE(editor) << "the view's background editor";
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(editor->modelKey(), QStringLiteral("PirrelPro"));
    EXPECT_EQ(editor->filePath(), ToolbarWindow_screenshot::shotPath());
    EXPECT_EQ(editor->sourceImage().size(), QSize(320, 240));
    EXPECT_EQ(QColor(editor->sourceImage().pixel(8, 8)).name(), QColor(saved.pixel(8, 8)).name());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(overlay.isNull()) << "the overlay closed with its toolbar";
}

// Opened from a menu on a screen without a compositor: the menu's pixels stay on the screen
// until the windows beneath redraw, and the overlay's frozen picture (what the user sees
// dimmed, and what a screenshot takes) must show those windows, not the menu.
TEST_F(ScreenshotOnDesktop, TheBackgroundMenusCaptureEntriesFreezeTheScreenWithoutTheMenu)
{
    QString skip;
    if (!UnderWindowManager::runInCopy(QStringLiteral("ScreenshotOnDesktop.TheBackgroundMenusCaptureEntries*"), &skip)) {
        if (!skip.isEmpty())
            GTEST_SKIP() << skip.toStdString();
        return;
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    openView(QStringLiteral("Tazmer"));
    view->move(0, 0);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    KXDeviceBackGroundDisplayWidget *area = view->backgroundWidget();
    ASSERT_TRUE(area);

    // The pattern beside the view, where the menu opens (at the pointer).
    const int left = view->frameGeometry().right() + 1;
    ASSERT_LT(left, screen->geometry().width() - 400);
    PatternWindow pattern;
    pattern.setGeometry(left, 0, screen->geometry().width() - left, screen->geometry().height());
    pattern.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pattern));
    const auto patternOnScreen = [&](const QPoint &p) { return patternAt(p.x() - left, p.y()); };
    const QPoint probe(left + 40, 40);
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return QColor(screen->grabWindow(0, probe.x(), probe.y(), 1, 1).toImage().pixel(0, 0)) == patternOnScreen(probe); },
        10000));

    const struct
    {
        const char *key;
        const char *fallback;
        bool recording;
    } entries[] = {{"CapShotScreen", "自由截图", false}, {"ReCordVedio", "自由录制", true}};
    for (const auto &entry : entries) {
        SCOPED_TRACE(entry.key);
        const QPoint pointer(left + 200, 200);
        QCursor::setPos(pointer);
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return QCursor::pos() == pointer; }, 10000));

        // Once the menu is on the screen, its entry is clicked, as the user does.
        QRect menuRect;
        QTimer picker;
        picker.setInterval(20);
        QObject::connect(&picker, &QTimer::timeout, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            QAction *chosen = nullptr;
            for (QAction *action : menu->actions())
                if (action->text() == LanguageUtilities::text(entry.key, entry.fallback))
                    chosen = action;
            if (!chosen)
                return;
            const QPoint inside = menu->geometry().topLeft() + menu->actionGeometry(chosen).center();
            if (QColor(screen->grabWindow(0, inside.x(), inside.y(), 1, 1).toImage().pixel(0, 0)) == patternOnScreen(inside))
                return;
            picker.stop();
            menuRect = menu->geometry();
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(chosen).center());
        });
        picker.start();
        const QPoint onArea = area->rect().center();
        QTest::mousePress(area, Qt::RightButton, Qt::NoModifier, onArea);
        QTest::mouseRelease(area, Qt::RightButton, Qt::NoModifier, onArea); // the menu runs until the click
        picker.stop();

        ASSERT_FALSE(menuRect.isEmpty()) << "the background menu opened and its entry was clicked";
        ASSERT_TRUE(pattern.geometry().contains(menuRect)) << "the menu opened over the pattern";
        QPointer<SelectionWindow> overlay = openOverlay();
        ASSERT_TRUE(overlay) << "the entry opened the selection overlay";
        EXPECT_EQ(overlay->isRecordMode(), entry.recording);
        const QImage frozen = overlay->screenGrab().toImage();
        ASSERT_EQ(frozen.size(), screen->geometry().size());
        int wrong = 0;
        for (int y = menuRect.top(); y <= menuRect.bottom(); ++y)
            for (int x = menuRect.left(); x <= menuRect.right(); ++x)
                if (QColor(frozen.pixel(x, y)) != patternOnScreen(QPoint(x, y)))
                    ++wrong;
        EXPECT_EQ(wrong, 0) << "pixels of the menu in the frozen screen";

        overlay->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(overlay.isNull());
    }
}

// The key's menu entry opens the overlay: the menu has gone from the screen by then, so a
// screenshot of where it was holds what lay beneath it, not the menu.
TEST_F(ScreenshotOnDesktop, TheMenuThatAskedForTheScreenshotIsNotInIt)
{
    PatternWindow pattern;
    pattern.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pattern));
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(patternShownAtTopLeft(screen));

    openView(QStringLiteral("PirrelPro"));
    KXActionCanvasLabel *key = view->getActionCanvasLabelListRef().value(0);
    ASSERT_TRUE(key);
    QFile::remove(ToolbarWindow_screenshot::shotPath());
    QRect menuArea;
    QPointer<SelectionWindow> overlay;
    KXActionCanvasLabel::interactionHooks().setMenuRunner([&](QMenu *menu) {
        menu->popup(QPoint(320, 224));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        menuArea = menu->geometry();
        const QPoint inside = menuArea.topLeft() + QPoint(4, 4);
        // The menu is on the screen, over the pattern.
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [&] {
                return QColor(screen->grabWindow(0, inside.x(), inside.y(), 1, 1).toImage().pixel(0, 0))
                       != patternAt(inside.x(), inside.y());
            },
            10000));
        QAction *entry = nullptr;
        for (QAction *action : menu->actions())
            if (action->text() == LanguageUtilities::text("CapShotScreen", QStringLiteral("自由截图")))
                entry = action;
        ASSERT_TRUE(entry);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
        overlay = openOverlay();
    });
    QTest::mouseClick(key, Qt::RightButton, Qt::NoModifier, QPoint(10, 10)); // the key's menu
    KXActionCanvasLabel::interactionHooks().setMenuRunner({});
    ASSERT_TRUE(overlay) << "the menu's screenshot entry opens the overlay";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(overlay.data()));

    // A drag over where the menu was, and a double click.
    const QPoint from = menuArea.topLeft();
    const QPoint to = menuArea.bottomRight() + QPoint(1, 1);
    QTest::mouseMove(overlay, from);
    QTest::mousePress(overlay, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(overlay, to);
    QTest::mouseRelease(overlay, Qt::LeftButton, Qt::NoModifier, to);
    const QRect region = SelectionWindow::normalised(overlay->selectionRect());
    QTest::mouseDClick(overlay, Qt::LeftButton, Qt::NoModifier, region.center());
    const QImage saved(ToolbarWindow_screenshot::shotPath());
    ASSERT_EQ(saved.size(), region.size());
    int wrong = 0;
    // The middle of every square inside the region, away from JPEG's edges.
    for (int ay = (region.top() + 7) / 16 * 16 + 8; ay < region.bottom() - 4; ay += 16) {
        for (int ax = (region.left() + 7) / 16 * 16 + 8; ax < region.right() - 4; ax += 16) {
            const QColor got(saved.pixel(ax - region.x(), ay - region.y()));
            const QColor want = patternAt(ax, ay);
            if (std::abs(got.red() - want.red()) + std::abs(got.green() - want.green())
                    + std::abs(got.blue() - want.blue())
                > 24)
                ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0) << "the pattern beneath the menu, not the menu";
}
