// The screenshot toolbar offscreen: the region comes from the screen as it was when the
// overlay opened (a test-pattern window beneath it), is saved as "shotscreen.jpg", and a
// missing device view is reported with the overlay kept open.
#include "capture/selectionwindow.h"
#include "kxlibrary/custommessagebox.h"
#include "screenmedia/editor/toolbarwindow_screenshot.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// Four coloured quarters, so a crop shows where it came from.
class PatternWindow : public QWidget
{
public:
    // Frameless and as large as the primary screen, so the point where the four quarters meet lies
    // at half the screen's width and height, which is where the test aims its region.
    PatternWindow() : QWidget(nullptr, Qt::FramelessWindowHint) { setGeometry(QGuiApplication::primaryScreen()->geometry()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const int w = width() / 2;
        const int h = height() / 2;
        // The right and lower quarters take the rest of the size rather than w or h again, so an
        // odd width leaves no gap: 801 gives 400 and 401.
        painter.fillRect(0, 0, w, h, Qt::red);
        painter.fillRect(w, 0, width() - w, h, Qt::green);
        painter.fillRect(0, h, w, height() - h, Qt::blue);
        painter.fillRect(w, h, width() - w, height() - h, Qt::yellow);
    }
};

} // namespace

TEST(ScreenshotToolbar, SavesTheRegionAndReportsAMissingView)
{
    QStringList boxes;
    // The answerer replies Ok to each box and records it. It holds a reference to the local list,
    // so the test ends by installing an empty one.
    CustomMessageBox::setAnswerer([&](const CustomMessageBox::Request &request) {
        boxes << request.title + ": " + request.text;
        return QMessageBox::Ok;
    });
    PatternWindow pattern;
    pattern.show();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return pattern.isVisible(); }, 5000));
    // Lets the pattern paint after it became visible; the overlay takes its picture of the screen
    // on opening and would otherwise catch it unpainted.
    QCoreApplication::processEvents();

    QPointer<SelectionWindow> overlay = new SelectionWindow(nullptr);
    overlay->setRecordMode(false);
    overlay->show();
    const QRect screen = overlay->geometry();
    ASSERT_FALSE(overlay->screenGrab().isNull());
    // On a screen 800 wide the region spans x 380 to 419 and the colours change at 400, so crop
    // column 5 is screen column 385 (red) and column 35 is 415 (green).
    const QRect region(screen.width() / 2 - 20, 10, 40, 30); // across the red and green quarters
    const QImage crop = overlay->regionImage(region);
    ASSERT_EQ(crop.size(), QSize(40, 30));
    EXPECT_EQ(QColor(crop.pixel(5, 5)), QColor(Qt::red));
    EXPECT_EQ(QColor(crop.pixel(35, 5)), QColor(Qt::green));

    // A picture left by an earlier run would satisfy the size check below without anything being
    // written.
    QFile::remove(ToolbarWindow_screenshot::shotPath());
    auto *toolbar = new ToolbarWindow_screenshot(SelectionWindow::screenshotToolbarGeometry(region, screen), region, overlay);
    overlay->setToolbar(toolbar);
    EXPECT_EQ(toolbar->size(), QSize(200, 50));
    toolbar->CapShotScreen();
    EXPECT_EQ(boxes, QStringList{"ERROR: Cant not Create CapWindow"});
    const QImage saved(ToolbarWindow_screenshot::shotPath());
    ASSERT_EQ(saved.size(), QSize(40, 30)) << "written all the same";
    const QColor left(saved.pixel(5, 5));
    // JPEG is lossy, so the saved colour is held to limits, while the crop in memory was compared
    // exactly.
    EXPECT_GT(left.red(), 200);
    EXPECT_LT(left.green(), 60) << "a JPEG of the red quarter";
    // Carries out any pending deleteLater; without it the overlay would look alive even if its
    // deletion had already been asked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(overlay.isNull()) << "the overlay stays open";
    EXPECT_FALSE(toolbar->isVisible());

    toolbar->onCloseBtn();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(overlay.isNull());
    CustomMessageBox::setAnswerer({});
}

TEST(ScreenshotToolbar, AShotThatCannotBeSavedIsReportedAndOpensNoEditor)
{
    QStringList boxes;
    CustomMessageBox::setAnswerer([&](const CustomMessageBox::Request &request) {
        boxes << request.title + ": " + request.text;
        return QMessageBox::Ok;
    });
    // A folder where the picture goes: neither removed nor written over.
    const QString path = ToolbarWindow_screenshot::shotPath();
    QFile::remove(path);
    // mkpath fails where a plain file of that name exists, hence the removal before it.
    ASSERT_TRUE(QDir().mkpath(path));

    QPointer<SelectionWindow> overlay = new SelectionWindow(nullptr);
    overlay->setRecordMode(false);
    overlay->show();
    const QRect region(10, 10, 40, 30);
    auto *toolbar = new ToolbarWindow_screenshot(SelectionWindow::screenshotToolbarGeometry(region, overlay->geometry()),
                                                 region, overlay);
    overlay->setToolbar(toolbar);
    toolbar->CapShotScreen();
    EXPECT_EQ(boxes, QStringList{"ERROR: Cant not save shotscreen.jpg"}) << "reported before the view is looked at";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(overlay.isNull()) << "the overlay stays open for another try";
    EXPECT_FALSE(toolbar->isVisible());

    // Left in place, the folder would block later shots too, since QFile::remove does not delete
    // folders.
    ASSERT_TRUE(QDir(path).removeRecursively());
    overlay->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CustomMessageBox::setAnswerer({});
}
